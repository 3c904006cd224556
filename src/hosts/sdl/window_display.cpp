/*
 * Presents the machine's screen and mouse through the window and times each attempt for the
 * figures, if they are kept.
 */
#include "hosts/sdl/window_display.h"

#include <SDL.h>

#include <string>

#include "hosts/realtime/steady_wall_clock.h"

namespace plim::sdl {

WindowDisplay::WindowDisplay(Window& window, FrameStats* stats)
    : window_(window), stats_(stats), frame_period_(window.refresh_period()) {}

bool WindowDisplay::present(const platform::Machine& machine) {
    const auto began = realtime::SteadyWallClock::Clock::now();
    const bool presented = window_.present(machine.vga, machine.mouse);
    // With the pointer shown as the desktop's cursor, a call that drew no frame is recorded too.
    if (stats_ && (presented || window_.pointer_as_cursor())) {
        stats_->presented(began, realtime::SteadyWallClock::Clock::now(), presented,
                          window_.pointer_as_cursor(), machine.mouse.visible(),
                          machine.mouse.position());
    }
    return presented;
}

void WindowDisplay::show_title(std::string_view title) {
    // SDL wants a terminated string, which a string view need not be; hence the copy.
    SDL_SetWindowTitle(window_.sdl_window(), std::string(title).c_str());
}

void WindowDisplay::display_changed() {
    // The period is cached, so it changes here alone after construction; a stale one would pace
    // frames for the old display.
    frame_period_ = window_.refresh_period();
    window_.repaint_all();
}

}  // namespace plim::sdl
