#include "hosts/sdl/sdl_event_wait.h"

#include <SDL_syswm.h>
#include <poll.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <ctime>

namespace plim::sdl {
namespace {

using platform::kForever;
using platform::Nanoseconds;

constexpr int kExitCodeBase = 128;  // a signal's exit code is this plus its number
// Without a descriptor of the display, SDL's wait is cut into steps this long, to look for
// signals.
constexpr Nanoseconds kStepWithoutDescriptor = 20'000'000;

// SDL's pump runs at least this often while the host is awake, and for a while after an event
// even while the host would sleep: SDL passes some changes on only at a pump a little after their
// event came (the focus's, 200 ms on). SDL's own time, the system's, whatever the wall clock's
// speed.
constexpr Nanoseconds kLongestWithoutPump = 250'000'000;
constexpr Nanoseconds kPumpsAfterAnEvent = 1'000'000'000;

Display* x_display(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return nullptr;
    }
    return info.info.x11.display;
}

}  // namespace

SdlEventWait::SdlEventWait(SDL_Window* window, SignalWatch& signals,
                           const realtime::SteadyWallClock& clock, const Wakeup& wakeup,
                           WindowEvents& meaning)
    : signals_(signals),
      clock_(clock),
      wakeup_(wakeup),
      meaning_(meaning),
      display_(x_display(window)) {
    SDL_AddEventWatch(&SdlEventWait::watch_pushed, this);
}

SdlEventWait::~SdlEventWait() {
    SDL_DelEventWatch(&SdlEventWait::watch_pushed, this);
}

// Events that SDL queues from its own threads (the audio device's) do not come through the
// display's connection: they end the wait through the wake-up descriptor.
int SDLCALL SdlEventWait::watch_pushed(void* self, SDL_Event* event) {
    if (event->type == SDL_AUDIODEVICEREMOVED) {
        static_cast<const SdlEventWait*>(self)->wakeup_.wake();
    }
    return 0;
}

bool SdlEventWait::collect(realtime::Inbox& inbox) {
    bool any = false;
    while (const auto signal = signals_.take()) {
        inbox.quit_exit_code = kExitCodeBase + *signal;
        any = true;
    }
    SDL_PumpEvents();
    last_pump_ = clock_.now();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        meaning_.handle(event, inbox);
        any = true;
    }
    if (any) {
        last_event_ = last_pump_;
    }
    return any;
}

bool SdlEventWait::anything_queued() const {
    // Events read from the connection before the wait (with a present's reply) lie in the
    // display's queue, where poll does not see them; SDL queues some of its own.
    return XEventsQueued(display_, QueuedAfterReading) > 0 ||
           SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

void SdlEventWait::wait_until(Nanoseconds wall, realtime::Inbox& inbox) {
    if (!display_ || signals_.descriptor() < 0) {
        if (collect(inbox)) {
            return;
        }
        const Nanoseconds now = clock_.now();
        if (wall > now) {
            const Nanoseconds step =
                std::min(clock_.system_span(wall - now), kStepWithoutDescriptor);
            SDL_WaitEventTimeout(nullptr, static_cast<int>((step + 999'999) / 1'000'000));
            collect(inbox);
        }
        return;
    }
    // SDL's pump costs a handful of calls to the system: it runs only when something came, or
    // now and then for what SDL does on its own (keeping the screen saver away).
    if (anything_queued()) {
        collect(inbox);
        return;
    }
    const Nanoseconds now = clock_.now();
    const Nanoseconds longest_without_pump = kLongestWithoutPump * clock_.speed();
    if (now - last_event_ < kPumpsAfterAnEvent * clock_.speed()) {
        wall = std::min(wall, last_pump_ + longest_without_pump);
    }
    std::array<pollfd, 3> watched = {{{ConnectionNumber(display_), POLLIN, 0},
                                      {signals_.descriptor(), POLLIN, 0},
                                      {wakeup_.descriptor(), POLLIN, 0}}};
    timespec timeout{};
    if (wall != kForever && wall > now) {
        const Nanoseconds left = clock_.system_span(wall - now);
        timeout.tv_sec = static_cast<time_t>(left / platform::kNanosecondsPerSecond);
        timeout.tv_nsec = static_cast<long>(left % platform::kNanosecondsPerSecond);
    }
    const int ready =
        ppoll(watched.data(), watched.size(), wall == kForever ? nullptr : &timeout, nullptr);
    if (watched[2].revents != 0) {
        wakeup_.take();
    }
    if (ready != 0 || clock_.now() - last_pump_ >= longest_without_pump) {
        collect(inbox);
    }
}

}  // namespace plim::sdl
