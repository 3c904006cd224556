#include "hosts/sdl/window_host.h"

#include <SDL.h>

#include <algorithm>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "hosts/realtime/steady_wall_clock.h"
#include "hosts/sdl/display_loss.h"
#include "hosts/sdl/event_wait.h"
#include "hosts/sdl/signal_watch.h"
#include "hosts/sdl/window.h"
#include "hosts/sdl/window_display.h"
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

// The window's title: the game's name, and the best score once there is one.
void show_best_in_title(SDL_Window* window, std::optional<int> best) {
    const std::string title =
        best ? std::string(kWindowTitle) + ", best " + std::to_string(*best) : kWindowTitle;
    SDL_SetWindowTitle(window, title.c_str());
}

}  // namespace

WindowRun run_in_window(const Settings& settings, hosts::RunLog& log,
                        const WindowSession& session) {
    // Before SDL starts a thread, so that every thread has the signals blocked.
    SignalWatch signals;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::cerr << "plim: cannot open a window (" << SDL_GetError() << ")" << kNoWindow;
        return {1};
    }
    if (shows_nothing(SDL_GetCurrentVideoDriver()) && !SDL_GetHint(SDL_HINT_VIDEODRIVER)) {
        std::cerr << "plim: no display to open a window on (neither X11 nor Wayland)" << kNoWindow;
        SDL_Quit();
        return {1};
    }
    std::string error;
    auto window = Window::open(settings, error);
    if (!window) {
        std::cerr << "plim: cannot open a window (" << error << ")" << kNoWindow;
        SDL_Quit();
        return {1};
    }
    show_best_in_title(window->sdl_window(), session.best_score());
    // The machine whose program runs, if one does.
    platform::Machine* running = nullptr;
    const DisplayLoss display_loss([&] {
        if (running) {
            log.event(*running, platform::ExitEvent{1});
        }
        log.flush();
    });
    const realtime::SteadyWallClock clock;
    sound::ToneFeed tones;
    const auto stats = FrameStats::from_environment();
    const sound::SoundSettings sound_settings{
        static_cast<float>(std::clamp(settings.volume_percent, 0, 100)) / 100, true};
    std::optional<WindowEvents> meaning;
    SdlEventWait events(
        window->sdl_window(), signals, clock,
        [&](const SDL_Event& event, realtime::Inbox& inbox) { meaning->handle(event, inbox); });
    WindowSound sound(settings.sound ? AudioOutput::open(tones, sound_settings, stats.get(),
                                                         std::cerr, [&events] { events.wake(); })
                                     : nullptr,
                      tones, clock);
    WindowDisplay display(*window, stats.get());
    meaning.emplace(*window, display, sound, stats.get(), std::cerr);
    const realtime::PacingLimits limits{.freeze_when_away = session.auto_pause};
    WindowRun run;
    for (int number = 0;; ++number) {
        WindowGame game = session.make_game(number);
        realtime::PacedHost host({clock, events, display, sound}, std::move(game.input), log,
                                 std::cout, std::cerr, limits);
        running = &game.machine;
        const ProgramRun ran = session.program(game.machine, host);
        running = nullptr;
        session.game_ended(number, host.score(), ran.own_end);
        const std::optional<int> best = session.best_score();
        show_best_in_title(window->sdl_window(), best);
        run.exit_code = ran.exit_code;
        if (!ran.own_end || !session.play_again) {
            break;
        }
        const auto quit = host.wait_after_end(game.machine, hosts::end_banner(host.score(), best));
        if (quit) {
            run.exit_code = *quit;
            break;
        }
    }
    sound.close();
    if (stats) {
        stats->write(std::cerr);
    }
    window.reset();
    SDL_Quit();
    return run;
}

}  // namespace plim::sdl
