#pragma once
// A recording played back on the headless host in virtual time, within a limit of emulated time,
// for what the game itself makes of it: its score and whether it was one whole game. The score
// server checks a day's game so; a replay watched in real time tells its score first so.

#include <cstdint>
#include <vector>

#include "hosts/common/script.h"
#include "platform/machine.h"
#include "platform/timer.h"

namespace plim::replay {

// Far more than a whole game with its final wait takes; a replay stops there.
inline constexpr platform::Nanoseconds kLimit = 20 * 60 * platform::kNanosecondsPerSecond;

// A plim the game showed while play went on: in which hole, when it showed and when it went,
// either hit (then `gone_at` is the moment the game took the hit) or hidden by the game, or still
// shown when play ended (then `gone_at` is that end).
struct ShownPlim {
    int hole = 0;
    platform::Nanoseconds shown_at = 0;
    platform::Nanoseconds gone_at = 0;
    bool hit = false;

    friend bool operator==(const ShownPlim&, const ShownPlim&) = default;
};

struct Result {
    int score = 0;
    std::vector<ShownPlim> plims;  // in the order they showed
    // The program came to its own end after its final wait, within the limit. Input after that
    // end changes nothing: a game that ends sooner than the recording (one touch fewer, whose
    // sweep it does not wait out) is a whole game too.
    bool whole_game = false;
};

// Plays `script` at `requests_per_second` on a machine set up from `setup`, its clock from the
// script's clock line where it has one.
Result play(platform::MachineSetup setup, hosts::Script script, std::int64_t requests_per_second,
            platform::Nanoseconds limit = kLimit);

}  // namespace plim::replay
