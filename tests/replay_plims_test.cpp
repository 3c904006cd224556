// The plims a replay keeps, against the trace of the same game: each one shown, hidden or hit
// when and where the program said, the hits its score's, one plim of a hole at a time.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "app/directory_disk.h"
#include "app/playing_field.h"
#include "game/driver.h"
#include "game_fixture.h"
#include "replay/replay.h"
#include "services/runtime.h"

namespace plim::app {
namespace {

platform::Nanoseconds nanoseconds(double seconds) {
    return std::llround(seconds * 1e9);
}

// The pointer goes from hole to hole, two seconds on each, so that plims are hit under a resting
// pointer and by moves onto them, and others are hidden before it comes.
std::string hole_to_hole() {
    const auto centres = game_playing_field().hole_centres;
    std::string script;
    for (int second = 6; second < 96; second += 2) {
        const auto& centre = centres[static_cast<std::size_t>(second / 2 % centres.size())];
        script += std::to_string(second) + " move " + std::to_string(centre.x) + " " +
                  std::to_string(centre.y) + "\n";
    }
    return script + "110 key space\n";
}

TEST(ReplayPlims, AreThoseTheProgramShowedHidOrSawHitAsItsTraceSays) {
    const std::string script_text = hole_to_hole();
    const testing::GameRun run = testing::run(game::run_game, testing::with_script(script_text));
    platform::MachineSetup setup;
    setup.disk = std::make_shared<DirectoryDisk>(testing::data_directory());
    const auto script = std::get<hosts::Script>(hosts::parse_script(script_text));
    const replay::Result replayed =
        replay::play(setup, script, services::kDefaultRequestsPerSecond);
    ASSERT_TRUE(replayed.whole_game);

    platform::Nanoseconds play = 0;
    platform::Nanoseconds game_over = 0;
    std::set<std::pair<int, platform::Nanoseconds>> shown;
    std::set<std::pair<int, platform::Nanoseconds>> gone;
    std::vector<platform::Nanoseconds> scores;
    for (const auto& line : run.trace) {
        const platform::Nanoseconds t = nanoseconds(line.t);
        if (line.ev == "phase" && line.fields.at("name") == "play") {
            play = t;
        } else if (line.ev == "phase" && line.fields.at("name") == "gameover") {
            game_over = t;
        } else if (line.ev == "plim") {
            const int hole = static_cast<int>(line.number("hole"));
            (line.fields.at("shown") == "true" ? shown : gone).insert({hole, t});
        } else if (line.ev == "score") {
            scores.push_back(t);
        }
    }
    ASSERT_GT(play, 0);
    ASSERT_GT(game_over, play);

    std::vector<platform::Nanoseconds> hits;
    std::map<int, platform::Nanoseconds> free_from;  // a hole's last plim went then
    for (const replay::ShownPlim& plim : replayed.plims) {
        EXPECT_TRUE(shown.contains({plim.hole, plim.shown_at}))
            << plim.hole << " " << plim.shown_at;
        EXPECT_GE(plim.shown_at, play);
        EXPECT_LE(plim.gone_at, game_over);
        EXPECT_GE(plim.shown_at, free_from[plim.hole]) << "two plims at once in " << plim.hole;
        free_from[plim.hole] = plim.gone_at;
        if (plim.hit) {
            hits.push_back(plim.gone_at);
        } else if (plim.gone_at < game_over) {
            EXPECT_TRUE(gone.contains({plim.hole, plim.gone_at}))
                << plim.hole << " " << plim.gone_at;
        }
    }
    std::sort(hits.begin(), hits.end());
    EXPECT_EQ(hits, scores);
    EXPECT_EQ(static_cast<int>(hits.size()) * 10, replayed.score);
    EXPECT_GE(hits.size(), 5U) << "the game the test plays hits a few plims";
}

}  // namespace
}  // namespace plim::app
