#include "hosts/sdl/window_host.h"

#include <SDL.h>

#include <algorithm>
#include <iostream>
#include <optional>
#include <string_view>

#include "hosts/realtime/steady_wall_clock.h"
#include "hosts/sdl/display_loss.h"
#include "hosts/sdl/event_wait.h"
#include "hosts/sdl/signal_watch.h"
#include "hosts/sdl/window.h"
#include "hosts/sdl/window_front.h"

namespace plim::sdl {
namespace {

// Without a display SDL falls back to drivers that show nothing; they are taken only when asked
// for by name (SDL_VIDEODRIVER).
bool shows_nothing(const char* video_driver) {
    const std::string_view name = video_driver ? video_driver : "";
    return name == "offscreen" || name == "dummy";
}

constexpr char kNoWindow[] = "; to play without one, run 'plim --headless'\n";

}  // namespace

WindowRun run_in_window(const Settings& settings, platform::Machine& machine,
                        realtime::PacedInput input, hosts::RunLog& log, const Program& program) {
    // Before SDL starts a thread, so that every thread has the signals blocked.
    SignalWatch signals;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::cerr << "plim: cannot open a window (" << SDL_GetError() << ")" << kNoWindow;
        return {1, std::nullopt};
    }
    if (shows_nothing(SDL_GetCurrentVideoDriver()) && !SDL_GetHint(SDL_HINT_VIDEODRIVER)) {
        std::cerr << "plim: no display to open a window on (neither X11 nor Wayland)" << kNoWindow;
        SDL_Quit();
        return {1, std::nullopt};
    }
    std::string error;
    auto window = Window::open(settings, error);
    if (!window) {
        std::cerr << "plim: cannot open a window (" << error << ")" << kNoWindow;
        SDL_Quit();
        return {1, std::nullopt};
    }
    const DisplayLoss display_loss([&] {
        log.event(machine, platform::ExitEvent{1});
        log.flush();
    });
    const realtime::SteadyWallClock clock;
    std::optional<WindowFront> front;
    SdlEventWait events(
        window->sdl_window(), signals, clock,
        [&](const SDL_Event& event, realtime::Inbox& inbox) { front->handle(event, inbox); });
    ToneFeed tones;
    const auto stats = FrameStats::from_environment();
    const SoundSettings sound{static_cast<float>(std::clamp(settings.volume_percent, 0, 100)) / 100,
                              true};
    auto audio = settings.sound ? AudioOutput::open(tones, sound, stats.get(), std::cerr,
                                                    [&events] { events.wake(); })
                                : nullptr;
    front.emplace(*window, std::move(audio), tones, clock, stats.get(), std::cerr);
    realtime::PacedHost host(clock, events, *front, std::move(input), log, std::cout, std::cerr);
    const WindowRun run{program(machine, host), host.score()};
    front->close_audio();
    if (stats) {
        stats->write(std::cerr);
    }
    window.reset();
    SDL_Quit();
    return run;
}

}  // namespace plim::sdl
