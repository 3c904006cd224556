// Hundreds of whole games with the simulated player and random keys over random start clocks,
// each checked from its trace. Labelled "soak" for CTest.

#include <algorithm>
#include <iostream>
#include <map>

#include <gtest/gtest.h>

#include "soak_game.h"
#include "trace_invariants.h"

namespace plim::testing {
namespace {

constexpr int kBatches = 10;
constexpr int kGamesPerBatch = 24;
constexpr platform::Nanoseconds kDay = 86'400'000'000'000;
constexpr platform::Nanoseconds kHundredth = 10'000'000;

class SoakGames : public ::testing::TestWithParam<int> {
  protected:
    // Each score is measured once and then kept. try_emplace puts in a 0 only when the score is
    // new, and that 0 is overwritten before it is returned. GoogleTest builds a new fixture for
    // each batch, so the map serves the games of one batch.
    platform::Nanoseconds redraw_time(int score) {
        const auto [known, added] = redraw_times_.try_emplace(score, 0);
        if (added) {
            known->second = score_redraw_time(score);
        }
        return known->second;
    }

  private:
    std::map<int, platform::Nanoseconds> redraw_times_;
};

TEST_P(SoakGames, KeepTheirInvariants) {
    double shortest_play = 1e9;
    double longest_play = 0;
    double slowest = 1e9;
    double fastest = 0;
    // The first failing game ends its batch, so the replay text in the failure output belongs to
    // that game alone.
    for (int i = 0; i < kGamesPerBatch && !HasFailure(); ++i) {
        // Batches take adjoining, separate ranges of numbers: batch 3 plays games 72 to 95.
        const SoakGame game = plan_soak_game(GetParam() * kGamesPerBatch + i);
        SCOPED_TRACE("game " + std::to_string(game.index) + ", replay with\n  " +
                     game.replay_command() + "\nand FILE:\n" + game.script);
        const SoakRun run = play(game);
        EXPECT_NE(run.exit_code, kStoppedExit) << "still running after 600 s";
        const auto play =
            expect_whole_game_invariants(run.exit_code, run.trace, game.clock_hundredths,
                                         [&](int score) { return redraw_time(score); });
        if (!game.breaks) {
            EXPECT_TRUE(play) << "play did not end";
        }
        // A game cut off by Ctrl+Break may have no finished play to measure. It is left out of the
        // figures below.
        if (!play) {
            continue;
        }
        EXPECT_EQ(play->start, game.play_start) << "the keys were laid out for another start";
        if (game.spans_midnight) {
            // Play times count from the program's start, so the clock is added first. A clock of
            // 8,639,000 hundredths is 10 s before midnight: play must begin within those 10 s and
            // end after them.
            const platform::Nanoseconds started = game.clock_hundredths * kHundredth;
            EXPECT_LT(started + play->start, kDay) << "play began after midnight";
            EXPECT_GT(started + play->end, kDay) << "play ended before midnight";
        }
        shortest_play = std::min(shortest_play, play->seconds());
        longest_play = std::max(longest_play, play->seconds());
        slowest = std::min(slowest, play->pass_rate());
        fastest = std::max(fastest, play->pass_rate());
    }
    std::cout << "play " << shortest_play << " s to " << longest_play << " s; " << slowest << " to "
              << fastest << " passes a second while the loop ran\n";
}

INSTANTIATE_TEST_SUITE_P(Soak, SoakGames, ::testing::Range(0, kBatches));

}  // namespace
}  // namespace plim::testing
