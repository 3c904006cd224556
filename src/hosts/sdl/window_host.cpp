#include "hosts/sdl/window_host.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>
#include <string_view>
#include <thread>

#include "hosts/sdl/audio_output.h"
#include "hosts/sdl/frame_stats.h"
#include "hosts/sdl/key_mapping.h"
#include "hosts/sdl/realtime_host.h"
#include "hosts/sdl/signal_watch.h"
#include "hosts/sdl/window.h"

namespace plim::sdl {
namespace {

using Clock = std::chrono::steady_clock;

// While nothing can be seen the loop only waits for events, looking up this often for the end of
// the program and for signals.
constexpr int kHiddenWaitMs = 100;
constexpr int kExitCodeBase = 128;  // a signal's exit code is this plus its number

// Without a display SDL falls back to drivers that show nothing; they are taken only when asked
// for by name (SDL_VIDEODRIVER).
bool shows_nothing(const char* video_driver) {
    const std::string_view name = video_driver ? video_driver : "";
    return name == "offscreen" || name == "dummy";
}

class EventLoop {
  public:
    EventLoop(Window& window, ThreadExchange& exchange, std::unique_ptr<AudioOutput> audio,
              SignalWatch& signals, FrameStats* stats)
        : window_(window),
          exchange_(exchange),
          audio_(std::move(audio)),
          signals_(signals),
          stats_(stats),
          frame_(std::make_unique<FrameSnapshot>()) {}

    void run() {
        exchange_.set_frame_period(window_.refresh_period());
        while (!exchange_.program_ended()) {
            if (const auto signal = signals_.take()) {
                exchange_.request_quit(kExitCodeBase + *signal);
            }
            SDL_Event event;
            if (SDL_WaitEventTimeout(&event, wait_ms()) != 0) {
                // The rest of what came with it, without asking the display again.
                do {
                    handle(event);
                } while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) >
                         0);
            }
            exchange_.set_window_shown(window_.shown());
            if (exchange_.take_frame(frame_)) {
                frame_is_new_ = true;
                needs_present_ = true;
            }
            present_when_due();
        }
    }

    void close_audio() { audio_.reset(); }

  private:
    platform::Nanoseconds period() const { return exchange_.frame_period(); }

    int wait_ms() const {
        if (!window_.shown()) {
            return kHiddenWaitMs;
        }
        const auto period_ms = static_cast<int>(period() / 1'000'000);
        if (!needs_present_) {
            return std::max(1, period_ms);
        }
        const auto until =
            std::chrono::duration_cast<std::chrono::milliseconds>(next_present_ - Clock::now());
        return static_cast<int>(std::clamp<std::int64_t>(until.count(), 0, period_ms));
    }

    void present_when_due() {
        const auto now = Clock::now();
        if (!needs_present_ || !window_.shown() || now < next_present_) {
            return;
        }
        window_.present(*frame_, frame_is_new_, pointer_);
        if (stats_) {
            stats_->presented(now, Clock::now(), frame_is_new_, frame_->pointer_visible, pointer_);
        }
        frame_is_new_ = false;
        needs_present_ = false;
        // A little less than a period, so that a present that waits for the display's refresh
        // does not miss the next one.
        next_present_ = now + std::chrono::nanoseconds(period() * 9 / 10);
    }

    void handle(const SDL_Event& event) {
        switch (event.type) {
            case SDL_QUIT:
                exchange_.request_quit(0);
                break;
            case SDL_KEYDOWN:
                if (event.key.repeat != 0) {
                    break;
                }
                if (toggles_fullscreen(event.key.keysym)) {
                    window_.toggle_fullscreen();
                    needs_present_ = true;
                } else {
                    exchange_.press(machine_key(event.key.keysym));
                }
                break;
            case SDL_MOUSEMOTION:
                pointer_ = window_.pointer_at(event.motion.x, event.motion.y);
                exchange_.move_pointer(pointer_);
                if (stats_) {
                    stats_->pointer_moved(Clock::now());
                }
                needs_present_ = needs_present_ || frame_->pointer_visible;
                break;
            case SDL_WINDOWEVENT:
                handle_window_event(event.window);
                break;
            case SDL_AUDIODEVICEREMOVED:
                if (audio_ && event.adevice.iscapture == 0 &&
                    event.adevice.which == audio_->device()) {
                    audio_.reset();
                    std::cerr << "plim: the sound device went away; playing on without sound\n";
                }
                break;
            case SDL_RENDER_DEVICE_RESET:
                window_.recreate_textures();
                frame_is_new_ = true;
                needs_present_ = true;
                break;
            case SDL_RENDER_TARGETS_RESET:
                window_.repaint_all();
                needs_present_ = true;
                break;
            default:
                break;
        }
    }

    void handle_window_event(const SDL_WindowEvent& event) {
        switch (event.event) {
            case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                exchange_.set_frame_period(window_.refresh_period());
                needs_present_ = true;
                break;
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                window_.repaint_all();
                needs_present_ = true;
                break;
            default:
                break;
        }
    }

    Window& window_;
    ThreadExchange& exchange_;
    std::unique_ptr<AudioOutput> audio_;
    SignalWatch& signals_;
    FrameStats* stats_;  // nothing unless the figures were asked for
    std::unique_ptr<FrameSnapshot> frame_;
    bool frame_is_new_ = true;
    bool needs_present_ = true;
    Clock::time_point next_present_ = Clock::now();
    platform::PointerPosition pointer_{};
};

}  // namespace

int run_in_window(const Settings& settings, platform::Machine& machine, const Program& program) {
    SignalWatch signals;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::cerr << "plim: cannot open a window (" << SDL_GetError()
                  << "); to play without one, run 'plim --headless'\n";
        return 1;
    }
    if (shows_nothing(SDL_GetCurrentVideoDriver()) && !SDL_GetHint(SDL_HINT_VIDEODRIVER)) {
        std::cerr << "plim: no display to open a window on (neither X11 nor Wayland); to play "
                     "without one, run 'plim --headless'\n";
        SDL_Quit();
        return 1;
    }
    std::string error;
    auto window = Window::open(settings, error);
    if (!window) {
        std::cerr << "plim: cannot open a window (" << error
                  << "); to play without one, run 'plim --headless'\n";
        SDL_Quit();
        return 1;
    }
    ThreadExchange exchange;
    ToneFeed feed;
    const auto start = Clock::now();
    const SoundSettings sound{static_cast<float>(std::clamp(settings.volume_percent, 0, 100)) / 100,
                              true};
    const auto stats = FrameStats::from_environment();
    auto audio =
        settings.sound ? AudioOutput::open(feed, sound, start, stats.get(), std::cerr) : nullptr;
    RealTimeHost host(exchange, feed, start, std::cout, std::cerr);
    EventLoop loop(*window, exchange, std::move(audio), signals, stats.get());

    int exit_code = 0;
    std::thread program_thread([&] {
        exit_code = program(machine, host);
        exchange.end_program();
    });
    loop.run();
    program_thread.join();
    loop.close_audio();
    if (stats) {
        stats->write(std::cerr);
    }
    window.reset();
    SDL_Quit();
    return exit_code;
}

}  // namespace plim::sdl
