// Whole games on the headless host, checked from their traces and final screens.

#include <gtest/gtest.h>

#include "game/driver.h"
#include "game_fixture.h"

namespace plim::game {
namespace {

using testing::GameRun;
using testing::run;

// Tests of this fixture read one shared run, so whatever they check must come from the same trace
// and none of them can change it.
class WholeGame : public ::testing::Test {
protected:
    static const GameRun& noon_game() {
        // The function's static is set on the first call and kept for the later tests in the
        // process, so the game is run once for them.
        static const GameRun result = run(run_game);
        return result;
    }
};

// Takes the first phase event of that name. A missing one records a failure without stopping the
// test, and the 0 returned then goes into the caller's sums.
double phase_time(const GameRun& result, const std::string& name) {
    for (const auto& phase : result.events("phase")) {
        if (phase.fields.at("name") == name) {
            return phase.t;
        }
    }
    ADD_FAILURE() << "no phase " << name;
    return 0;
}

TEST_F(WholeGame, RunsTheViewerWithTheExactCommandLines) {
    const auto shells = noon_game().events("shell");
    // Stops the test here on a wrong count, since the lines below index both events.
    ASSERT_EQ(shells.size(), 2u);
    EXPECT_EQ(shells[0].fields.at("cmd"), "PICEM /v:M /k /d:0,392 HAPPY.PCX");
    EXPECT_EQ(shells[1].fields.at("cmd"), "PICEM /v:M /k  GRID4.PCX");
}

TEST_F(WholeGame, PlimTonesDuringPlay) {
    const auto& result = noon_game();
    const double play = phase_time(result, "play");
    const double over = phase_time(result, "gameover");
    int shows = 0;
    int hides = 0;
    for (const auto& tone : result.events("tone")) {
        // The window takes in the start of play and leaves out the moment of game over, so tones
        // of the opening and the ending are not counted.
        if (tone.t < play || tone.t >= over) {
            continue;
        }
        const int f = static_cast<int>(tone.number("f"));
        if (f == 70) {
            EXPECT_EQ(tone.fields.at("d"), "0.1");
            ++hides;
        } else {
            EXPECT_TRUE(f >= 260 && f <= 370 && f % 10 == 0) << f;
            EXPECT_EQ(tone.number("d"), 1);
            // 65536 / 1193182 s is one timer tick, about 0.0549 s; 33/32 of it is about 0.0566 s.
            EXPECT_NEAR(tone.number("len"), 33.0 / 32 * 65536 / 1193182, 1e-6);
            ++shows;
        }
    }
    // A tick about every 0.55 s, a show at one in five: some 30 shows, plus the show-all events.
    EXPECT_GT(shows, 15);
    EXPECT_GT(hides, 5);
}

TEST_F(WholeGame, PlayLastsTheGameLengthAtAPassAMillisecond) {
    const auto& result = noon_game();
    const double play = phase_time(result, "play");
    const auto passes = result.events("passes");
    ASSERT_EQ(passes.size(), 1u);
    const double play_seconds = passes[0].t - play;
    // The tolerance is about two ticks of 0.0549 s.
    EXPECT_NEAR(play_seconds, 90.0, 0.11);  // the clock steps a tick at a time
    // Time the loop spent waiting for one tone to end before the next could start.
    double waiting = 0;
    const auto tones = result.events("tone");
    for (std::size_t i = 1; i < tones.size(); ++i) {
        const double previous_end = tones[i - 1].t + tones[i - 1].number("len");
        // A tone that starts within a microsecond of the previous one's end is taken to have
        // waited for it, and the previous tone's whole length counts as waiting: a tone at 30 s
        // lasting 0.0566 s, followed by one at 30.0566 s, adds 0.0566 s.
        if (tones[i].t >= play && tones[i].t < passes[0].t && std::abs(tones[i].t - previous_end) < 1e-6) {
            waiting += tones[i - 1].number("len");
        }
    }
    const double seconds_per_pass = (play_seconds - waiting) / passes[0].number("count");
    EXPECT_NEAR(seconds_per_pass, 0.001, 0.0001);
}

TEST_F(WholeGame, FinalWaitLasts3640TicksWithoutAKey) {
    const auto& result = noon_game();
    const auto exits = result.events("exit");
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_EQ(exits[0].number("code"), 0);
    EXPECT_EQ(result.exit_code, 0);
    // 3640 ticks are about 199.93 s, and the tolerance is just over one tick.
    EXPECT_NEAR(exits[0].t - phase_time(result, "wait"), 3640 * 65536.0 / 1193182, 0.06);
}

// The key at 10 s falls in the opening and must not end the later wait. Left alone, that wait
// would last some 200 s, so an exit at 150 s can only come from the second key.
TEST(WholeGameWithKeys, AKeyEndsTheFinalWait) {
    // The opening takes some 20 s and play 90 s: a key at 150 s falls in the final wait.
    const auto result = run(run_game, testing::with_script("10 key a\n150 key space\n"));
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_NEAR(result.events("exit").at(0).t, 150.0, 0.001);
}

TEST(WholeGameAcrossMidnight, PlaysNinetySecondsAndEnds) {
    // Midnight comes 30 s into the run, some 10 s into play, so a length of play measured by the
    // time of day has to allow for its fall to zero.
    const auto result = run(run_game, testing::at_clock(23, 59, 30));
    EXPECT_EQ(result.exit_code, 0);
    const double play = phase_time(result, "play");
    EXPECT_NEAR(result.events("passes").at(0).t - play, 90.0, 0.11);
    // Looser than the noon game's check, because the time spent waiting for tones is not taken out
    // here.
    EXPECT_GT(result.events("passes").at(0).number("count"), 70000);
}

TEST(WholeGameWithoutPictures, GoesOnWithWhateverTheScreenShows) {
    const auto result = run(run_game, testing::without_pictures());
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.events("passes").size(), 1u);
}

TEST(WholeGameWithAnotherInterpreter, EndsWithAnIllegalFunctionCall) {
    const auto result = run(run_game, testing::with_comspec("C:\\DOS\\CMD.EXE"));
    // The exit code and the one error's text are both checked, so a run that fails for another
    // reason does not pass.
    EXPECT_EQ(result.exit_code, 1);
    const auto errors = result.events("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].fields.at("msg"), "Illegal function call");
}

}  // namespace
}  // namespace plim::game
