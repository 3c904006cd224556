#pragma once
// What a real-time host writes in the trace of its own doing, beside the program's facts: the
// machine frozen and thawed, the program's wait for a key without a time limit. A replay has none
// of them; each line of one says "host":true, by which whatever compares traces leaves it out.

#include <variant>

#include "platform/timer.h"

namespace plim::hosts {

// Why the machine froze: the player's key (Escape, the page's Pause button), or the picture
// hidden or losing the focus.
enum class FreezeCause { Key, Away };

struct FrozenEvent {
    FreezeCause cause = FreezeCause::Key;
};
struct ThawedEvent {
    platform::Nanoseconds wall = 0;  // how long the machine stood frozen, in wall time
};
// The program waits for a key without a time limit (after Ctrl+Break or an error, or held by the
// machine's Pause): a key pressed from now on is its answer.
struct KeyWaitEvent {};

using HostEvent = std::variant<FrozenEvent, ThawedEvent, KeyWaitEvent>;

}  // namespace plim::hosts
