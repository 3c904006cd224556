#pragma once
// A recording played back on the headless host in virtual time, within a limit of emulated time,
// for what the game itself makes of it: its score and whether it was one whole game. The score
// server checks a day's game so; a replay watched in real time tells its score first so.

#include <cstdint>

#include "hosts/common/script.h"
#include "platform/machine.h"
#include "platform/timer.h"

namespace plim::app {

// Far more than a whole game with its final wait takes; a replay stops there.
inline constexpr platform::Nanoseconds kReplayLimit = 20 * 60 * platform::kNanosecondsPerSecond;

struct ReplayResult {
    int score = 0;
    // The program came to its own end after its final wait, within the limit. Input after that
    // end changes nothing: a game that ends sooner than the recording (one touch fewer, whose
    // sweep it does not wait out) is a whole game too.
    bool whole_game = false;
};

// Plays `script` at `requests_per_second` on a machine set up from `setup`, its clock from the
// script's clock line where it has one.
ReplayResult replay(platform::MachineSetup setup, hosts::Script script,
                    std::int64_t requests_per_second, platform::Nanoseconds limit = kReplayLimit);

}  // namespace plim::app
