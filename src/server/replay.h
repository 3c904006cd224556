#pragma once
// A recording played back on the headless host in virtual time, within a limit of emulated time,
// for what the game itself makes of it: its score and whether it was one whole game.

#include <cstdint>
#include <memory>

#include "hosts/common/script.h"
#include "platform/disk.h"
#include "platform/timer.h"

namespace plim::server {

// Far more than a whole game with its final wait takes; a replay stops there.
inline constexpr platform::Nanoseconds kReplayLimit = 20 * 60 * platform::kNanosecondsPerSecond;

struct ReplayResult {
    int score = 0;
    // The program came to its own end after its final wait, within the limit. Input after that
    // end changes nothing: a game that ends sooner than the recording (one touch fewer, whose
    // sweep it does not wait out) is a whole game too.
    bool whole_game = false;
};

// Plays the script from `clock_hundredths` at `requests_per_second`, the game's pictures read
// from `disk`.
ReplayResult replay(hosts::Script script, std::int64_t clock_hundredths,
                    std::int64_t requests_per_second, std::shared_ptr<const platform::Disk> disk,
                    platform::Nanoseconds limit = kReplayLimit);

}  // namespace plim::server
