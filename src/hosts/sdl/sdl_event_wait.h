#pragma once
// The window host's one blocking call: waits for the next deadline, an event of the display, a
// signal or a wake-up from the audio thread, whichever comes first, with no polling: one poll(2)
// on the X display's connection, the signal descriptor and a wake-up descriptor, and SDL's events
// taken only when something came. Where the display is not X11, SDL's own wait stands in,
// looking up for signals every 20 ms.

#include <SDL.h>

#include "hosts/realtime/event_wait.h"
#include "hosts/realtime/steady_wall_clock.h"
#include "hosts/sdl/signal_watch.h"
#include "hosts/sdl/wakeup.h"
#include "hosts/sdl/window_events.h"

struct _XDisplay;  // Xlib's display connection

namespace plim::sdl {

class SdlEventWait final : public realtime::EventWait {
  public:
    // `meaning` takes each SDL event of `window` and puts what it means for the program into the
    // inbox; `wakeup` ends a wait from another thread.
    SdlEventWait(SDL_Window* window, SignalWatch& signals, const realtime::SteadyWallClock& clock,
                 const Wakeup& wakeup, WindowEvents& meaning);
    ~SdlEventWait() override;
    SdlEventWait(const SdlEventWait&) = delete;
    SdlEventWait& operator=(const SdlEventWait&) = delete;

    void wait_until(platform::Nanoseconds wall, realtime::Inbox& inbox) override;

  private:
    // Handles what came; returns whether anything did.
    bool collect(realtime::Inbox& inbox);
    // Whether events wait that were read or made before the wait.
    bool anything_queued() const;
    static int SDLCALL watch_pushed(void* self, SDL_Event* event);

    SignalWatch& signals_;
    const realtime::SteadyWallClock& clock_;
    const Wakeup& wakeup_;
    WindowEvents& meaning_;
    _XDisplay* display_ = nullptr;  // X11's, else none
    platform::Nanoseconds last_pump_ = 0;
    platform::Nanoseconds last_event_ = 0;  // the last pump that brought an event
};

}  // namespace plim::sdl
