#pragma once
// The meaning of the window's events: what they mean for the program goes into the inbox; what
// they mean for the window and its sound is done at once.

#include <SDL.h>

#include <ostream>

#include "hosts/realtime/event_wait.h"
#include "hosts/sdl/window.h"
#include "hosts/sdl/window_sound.h"

namespace plim::sdl {

class WindowEvents {
  public:
    WindowEvents(Window& window, WindowSound& sound, std::ostream& err)
        : window_(window), sound_(sound), err_(err) {}

    void handle(const SDL_Event& event, realtime::Inbox& inbox);

  private:
    void handle_window_event(const SDL_WindowEvent& event, realtime::Inbox& inbox);

    Window& window_;
    WindowSound& sound_;
    std::ostream& err_;
};

}  // namespace plim::sdl
