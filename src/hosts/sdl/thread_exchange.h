#pragma once
// What crosses between the window's thread and the program's thread: the newest frame, the
// newest pointer position, the keys pressed, a quit request and the end of the program. The
// program's thread sleeps here, woken by a key or a quit.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/palette.h"
#include "platform/timer.h"
#include "platform/vga.h"

namespace plim::sdl {

// The screen as the program left it, with the pointer's state: what a frame is drawn from.
struct FrameSnapshot {
    platform::Framebuffer pixels{};
    platform::Palette palette = platform::kStandardPalette;
    platform::PointerShape pointer_shape = platform::kDefaultPointer;
    bool pointer_visible = false;
};

// The input that the program's thread takes at once: the newest position, one key, the quit.
struct PendingInput {
    std::optional<platform::PointerPosition> pointer;
    std::optional<platform::Key> key;
    std::optional<int> quit_exit_code;
};

class ThreadExchange {
  public:
    using WallClock = std::chrono::steady_clock;

    ThreadExchange();

    // The window's thread.
    void move_pointer(platform::PointerPosition position);
    void press(const platform::Key& key);
    void request_quit(int exit_code);
    // Swaps the newest frame into `frame` when there is one that was not taken yet.
    bool take_frame(std::unique_ptr<FrameSnapshot>& frame);
    void set_frame_period(platform::Nanoseconds period) { frame_period_.store(period); }
    // Whether anything of the window can be seen; while not, no frames are made.
    void set_window_shown(bool shown) { window_shown_.store(shown, std::memory_order_relaxed); }
    bool program_ended() const { return program_ended_.load(); }

    // The program's thread.
    bool input_pending() const { return input_pending_.load(std::memory_order_acquire); }
    PendingInput take_input();
    // Sleeps until `until`, or less when a key or a quit comes.
    void sleep_until(WallClock::time_point until);
    void offer_frame(const FrameSnapshot& frame);
    platform::Nanoseconds frame_period() const { return frame_period_.load(); }
    bool window_shown() const { return window_shown_.load(std::memory_order_relaxed); }
    void end_program() { program_ended_.store(true); }

  private:
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<platform::PointerPosition> pointer_;
    std::deque<platform::Key> keys_;
    std::optional<int> quit_exit_code_;
    std::unique_ptr<FrameSnapshot> frame_;
    bool frame_fresh_ = false;
    std::atomic<bool> input_pending_{false};
    std::atomic<bool> program_ended_{false};
    std::atomic<bool> window_shown_{true};
    std::atomic<platform::Nanoseconds> frame_period_{platform::kNanosecondsPerSecond / 60};
};

}  // namespace plim::sdl
