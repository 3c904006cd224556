#pragma once
// A real-time host's wait for the next deadline or event, and the player's input it collects.

#include <deque>
#include <optional>

#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/timer.h"

namespace plim::realtime {

// The player's input that came while the program ran, not yet handed to the machine.
struct Inbox {
    std::optional<platform::PointerPosition> pointer;  // the newest position
    bool touched = false;            // a finger moved the pointer (a touch's move or a tap) to it
    std::deque<platform::Key> keys;  // in the order they were pressed
    std::optional<int> quit_exit_code;  // the program must end now
    bool clicked = false;               // a button of the pointer was pressed over the picture
    bool went_away = false;             // the picture was hidden or lost the keyboard focus
};

class EventWait {
  public:
    virtual ~EventWait() = default;
    // Blocks until the wall clock reaches `wall` (platform::kForever: no time limit) or an event
    // comes, and puts the input that came into `inbox`. With `wall` already past it only
    // collects what is waiting.
    virtual void wait_until(platform::Nanoseconds wall, Inbox& inbox) = 0;
};

}  // namespace plim::realtime
