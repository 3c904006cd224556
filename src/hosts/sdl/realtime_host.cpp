#include "hosts/sdl/realtime_host.h"

#include <algorithm>
#include <cstring>

#include "hosts/sdl/audio_format.h"

namespace plim::sdl {

using platform::Nanoseconds;

namespace {

// A wait without a time limit still looks up now and then.
constexpr Nanoseconds kLongestSleep = platform::kNanosecondsPerSecond;
// While the window cannot be seen no frame is made, but a long wait looks up this often whether
// it can be seen again, so that a frame follows soon.
constexpr Nanoseconds kHiddenLookUp = platform::kNanosecondsPerSecond / 10;

}  // namespace

RealTimeHost::RealTimeHost(ThreadExchange& exchange, ToneFeed& tones,
                           ThreadExchange::WallClock::time_point start, std::ostream& out,
                           std::ostream& err)
    : exchange_(exchange),
      tones_(tones),
      start_(start),
      out_(out),
      err_(err),
      last_frame_(std::make_unique<FrameSnapshot>()) {}

Nanoseconds RealTimeHost::wall_now() const {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(ThreadExchange::WallClock::now() -
                                                                start_)
        .count();
}

bool RealTimeHost::take_input(platform::Machine& machine) {
    if (!exchange_.input_pending()) {
        return false;
    }
    const PendingInput input = exchange_.take_input();
    if (input.pointer) {
        machine.mouse.move_to(*input.pointer);
    }
    if (input.quit_exit_code) {
        machine.quit_request = *input.quit_exit_code;
    }
    if (input.key) {
        machine.keyboard.press(*input.key);
    }
    return input.key.has_value();
}

void RealTimeHost::send_tones(platform::Machine& machine) {
    auto changes = machine.speaker.take_changes();
    if (changes.empty() || !tones_.listening.load(std::memory_order_relaxed)) {
        return;
    }
    for (const auto& change : changes) {
        const std::int64_t start = frame_at(change.start);
        // A full queue means the audio thread has stalled; the tone is dropped, not waited for.
        tones_.events.push({start, frame_at(change.start + change.length), change.frequency_hz});
    }
}

Nanoseconds RealTimeHost::next_frame_check() const {
    return hidden_since_ ? std::max(next_frame_due_, *hidden_since_ + exchange_.frame_period())
                         : next_frame_due_;
}

void RealTimeHost::offer_frame_when_due(const platform::Machine& machine, Nanoseconds wall) {
    if (!screen_touched_ || !exchange_.window_shown() || wall < next_frame_check()) {
        return;
    }
    FrameSnapshot& frame = *last_frame_;
    const bool visible = machine.mouse.visible();
    if (!visible && frame.pointer_visible && !hidden_since_) {
        // The program hides the pointer around each stamp for a moment; a frame waits for it to
        // come back rather than show it missing, unless it stays away for a frame's time.
        hidden_since_ = wall;
        return;
    }
    if (visible) {
        hidden_since_.reset();
    }
    screen_touched_ = false;
    next_frame_due_ = wall + exchange_.frame_period();
    const bool same = frame.pixels == machine.vga.framebuffer() &&
                      frame.palette == machine.vga.palette() && frame.pointer_visible == visible &&
                      frame.pointer_shape == machine.mouse.shape();
    if (same) {
        return;
    }
    frame.pixels = machine.vga.framebuffer();
    frame.palette = machine.vga.palette();
    frame.pointer_visible = visible;
    frame.pointer_shape = machine.mouse.shape();
    exchange_.offer_frame(frame);
}

void RealTimeHost::run_until(platform::Machine& machine, Nanoseconds deadline,
                             platform::Wake wake) {
    screen_touched_ = true;
    for (;;) {
        const Nanoseconds wall = wall_now();
        if (pacer_.forgive_lateness(wall, deadline)) {
            tones_.lag_frames.store(frame_at(pacer_.lag()), std::memory_order_relaxed);
        }
        // Time follows the wall clock while the program waits, so input lands when it came.
        machine.timer.advance_to(
            std::max(machine.timer.now(), std::min(deadline, pacer_.reached(wall))));
        const bool key_pressed = take_input(machine);
        if (machine.quit_request || (key_pressed && wake == platform::Wake::OnKeyboard)) {
            return;
        }
        if (key_pressed) {
            continue;  // take the other keys at once
        }
        send_tones(machine);
        offer_frame_when_due(machine, wall);
        if (!pacer_.must_wait(wall, deadline)) {
            machine.timer.advance_to(deadline);
            return;
        }
        // Ahead of the wall clock: sleep until it reaches the deadline, or a key or a quit
        // comes, or a frame falls due.
        Nanoseconds wake_at =
            pacer_.wall_time_of(std::min(deadline, pacer_.reached(wall) + kLongestSleep));
        if (screen_touched_) {
            wake_at = std::min(
                wake_at, exchange_.window_shown() ? next_frame_check() : wall + kHiddenLookUp);
        }
        exchange_.sleep_until(start_ + std::chrono::nanoseconds(wake_at));
    }
}

void RealTimeHost::record(platform::Machine&, const platform::Event& event) {
    if (const auto* error = std::get_if<platform::ErrorEvent>(&event)) {
        err_ << "plim: " << error->message << " in " << error->where << "\n" << std::flush;
    } else if (const auto* printed = std::get_if<platform::PrinterEvent>(&event)) {
        out_ << printed->text << std::flush;
    }
}

}  // namespace plim::sdl
