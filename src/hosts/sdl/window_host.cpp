/*
 * Builds the whole windowed program, runs its session and takes it down again. Signals and SDL
 * come first, then the window, the sound, the event handling and the session that ties them
 * together. The objects hold references to one another, so the order of declaration matters: what
 * is used later by a callback or a reference is declared earlier and outlives its user. Sound,
 * window and SDL are closed by hand at the end, in that order.
 */
#include "hosts/sdl/window_host.h"

#include <SDL.h>

#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "hosts/realtime/steady_wall_clock.h"
#include "hosts/sdl/display_loss.h"
#include "hosts/sdl/sdl_event_wait.h"
#include "hosts/sdl/signal_watch.h"
#include "hosts/sdl/timed_window.h"
#include "hosts/sdl/wakeup.h"
#include "hosts/sdl/window.h"
#include "hosts/sdl/window_events.h"
#include "hosts/sdl/window_sound.h"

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

int run_in_window(const Settings& settings, hosts::RunLog& log, realtime::ScoreStore& scores,
                  const realtime::GameMaker& games, realtime::SessionSettings session) {
    // Before SDL starts a thread, so that every thread has the signals blocked.
    SignalWatch signals;
    // Has to be set before SDL_Init, or SDL may install its own handlers for SIGINT and SIGTERM
    // and turn them into quit events.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::cerr << "plim: cannot open a window (" << SDL_GetError() << ")" << kNoWindow;
        return 1;
    }
    // With SDL_VIDEODRIVER=dummy the hint is set and the run goes on; when SDL fell back to
    // "dummy" by itself, the run ends here with 1.
    if (shows_nothing(SDL_GetCurrentVideoDriver()) && !SDL_GetHint(SDL_HINT_VIDEODRIVER)) {
        std::cerr << "plim: no display to open a window on (neither X11 nor Wayland)" << kNoWindow;
        SDL_Quit();
        return 1;
    }
    std::string error;
    auto window = Window::open(settings, error);
    if (!window) {
        std::cerr << "plim: cannot open a window (" << error << ")" << kNoWindow;
        SDL_Quit();
        return 1;
    }
    const realtime::SteadyWallClock clock(settings.wall_speed);
    sound::ToneFeed tones;
    const auto stats = FrameStats::from_environment();
    const sound::SoundSettings sound_settings{sound::level_at(settings.player.volume_percent),
                                              true};
    const Wakeup wakeup;
    WindowSound sound(settings.audio_device
                          ? AudioOutput::open(tones, sound_settings, stats.get(), std::cerr,
                                              [&wakeup] { wakeup.wake(); })
                          : nullptr,
                      tones, clock);
    sound.set_sound_on(settings.player.sound_on);
    WindowEvents meaning(*window, sound, std::cerr);
    SdlEventWait events(window->sdl_window(), signals, clock, wakeup, meaning);
    const auto timed = stats ? std::make_unique<TimedWindow>(*window, events, *stats) : nullptr;
    // When figures are kept, the session waits and presents through the timed wrappers, else
    // directly through `events` and the window. The casts give both arms the base type, so that
    // each choice is a reference to the object itself.
    realtime::Session games_in_window(
        {clock, timed ? static_cast<realtime::EventWait&>(timed->events) : events,
         timed ? static_cast<realtime::Display&>(timed->display) : *window, sound},
        scores, games, log, std::cout, std::cerr, std::move(session));
    const DisplayLoss display_loss([&] {
        // Between games there may be no machine running; then the log is flushed with no exit
        // event.
        if (platform::Machine* running = games_in_window.running()) {
            log.event(*running, platform::ExitEvent{1});
        }
        log.flush();
    });
    const int exit_code = games_in_window.run();
    // `sound` is destroyed when the function returns, which is after SDL_Quit, so its device must
    // be closed explicitly here. The figures are written after that, as the audio output was given
    // them too.
    sound.close();
    if (stats) {
        stats->write(std::cerr);
    }
    window.reset();
    SDL_Quit();
    return exit_code;
}

}  // namespace plim::sdl
