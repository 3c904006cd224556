#pragma once
// Whole games for the soak test: the simulated player with its own seed, a random start clock
// (some games have play span midnight) and random keys (Pause with its release, Ctrl+PrtSc,
// ordinary keys, Ctrl+Break in some games), run in-process on the headless host.

#include <cstdint>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "platform/timer.h"

namespace plim::testing {

struct SoakGame {
    int index = 0;
    std::int64_t clock_hundredths = 0;  // the time of day at the start
    std::uint64_t player_seed = 0;
    bool spans_midnight = false;  // the start clock is chosen so that play runs across 00:00
    bool breaks = false;          // the last key is Ctrl+Break
    std::string script;           // the keys, as a headless script
    // When play begins, found by a first run of the opening alone with the same keys.
    platform::Nanoseconds play_start = 0;

    // A command line that plays the same game with the program (the script saved as FILE).
    std::string replay_command() const;
};

struct SoakRun {
    int exit_code = 0;
    std::vector<TraceLine> trace;
};

// The game of this number: the same every time.
SoakGame plan_soak_game(int index);
// A game still running after 600 s of emulated time is stopped, with this exit code.
inline constexpr int kStoppedExit = 99;
SoakRun play(const SoakGame& game);

// The emulated time the score line takes to redraw for `score`, drawn alone on a fresh screen.
platform::Nanoseconds score_redraw_time(int score);

}  // namespace plim::testing
