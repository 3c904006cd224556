/*
 * Brackets the window's present and the event wait with clock readings for the shared FrameStats,
 * passing results through unchanged.
 */
#include "hosts/sdl/timed_window.h"

namespace plim::sdl {

bool TimedDisplay::present(const platform::Machine& machine) {
    const auto began = FrameStats::Clock::now();
    const bool presented = window_.present(machine);
    // A pointer shown as the cursor can move without a frame being drawn, so such presents count
    // too.
    if (presented || window_.pointer_as_cursor()) {
        stats_.presented(began, FrameStats::Clock::now(), presented, window_.pointer_as_cursor(),
                         machine.mouse.visible(), machine.mouse.position());
    }
    return presented;
}

void TimedEventWait::wait_until(platform::Nanoseconds wall, realtime::Inbox& inbox) {
    // The inbox may already hold a position; only a different one counts as a move.
    const auto before = inbox.pointer;
    events_.wait_until(wall, inbox);
    if (inbox.pointer && inbox.pointer != before) {
        stats_.pointer_moved(FrameStats::Clock::now());
    }
}

}  // namespace plim::sdl
