#pragma once
// What the trace of every whole game must show, whatever the player and the keys did: a clean
// exit, each hit's sweep right after its score, tones one after another, 90 s of play at about a
// pass a millisecond, and a final wait that ends at the first key or after 3640 ticks.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "game_fixture.h"
#include "platform/timer.h"

namespace plim::testing {

// How long the score line takes to redraw for a score.
using RedrawTime = std::function<platform::Nanoseconds(int score)>;

// Play as the trace shows it.
struct PlayFigures {
    platform::Nanoseconds start = 0;  // the play phase
    platform::Nanoseconds end = 0;    // the passes event
    platform::Nanoseconds held = 0;   // of that, inside hits, tone waits and pauses
    long long passes = 0;

    double seconds() const { return static_cast<double>(end - start) * 1e-9; }
    // Passes a second while the loop ran.
    double pass_rate() const { return static_cast<double>(passes) / (seconds() - held * 1e-9); }
};

// Checks a whole game's run with GoogleTest expectations. `clock_hundredths`: the time of day
// at the start. Gives the figures of play when the trace reaches the end of play.
std::optional<PlayFigures> expect_whole_game_invariants(int exit_code,
                                                        const std::vector<TraceLine>& trace,
                                                        std::int64_t clock_hundredths,
                                                        const RedrawTime& redraw_time);

}  // namespace plim::testing
