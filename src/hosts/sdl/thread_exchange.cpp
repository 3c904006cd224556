/*
 * Passes input one way and frames the other between two threads under one mutex. Input waits until
 * the program's thread takes it, while a newer frame or pointer position replaces the older one.
 * The atomic `input_pending_` lets that thread see without locking whether a take is worthwhile.
 */
#include "hosts/sdl/thread_exchange.h"

#include <utility>

namespace plim::sdl {

ThreadExchange::ThreadExchange() : frame_(std::make_unique<FrameSnapshot>()) {}

void ThreadExchange::move_pointer(platform::PointerPosition position) {
    const std::lock_guard lock(mutex_);
    // No wake-up here: a sleeping program gets the position when it next wakes for another reason.
    pointer_ = position;
    input_pending_.store(true, std::memory_order_release);
}

void ThreadExchange::press(const platform::Key& key) {
    {
        const std::lock_guard lock(mutex_);
        keys_.push_back(key);
        input_pending_.store(true, std::memory_order_release);
    }
    wake_.notify_one();
}

void ThreadExchange::request_quit(int exit_code) {
    {
        const std::lock_guard lock(mutex_);
        // The first request's exit code stands; later ones do not replace it.
        if (!quit_exit_code_) {
            quit_exit_code_ = exit_code;
        }
        input_pending_.store(true, std::memory_order_release);
    }
    wake_.notify_one();
}

PendingInput ThreadExchange::take_input() {
    const std::lock_guard lock(mutex_);
    // The pointer is handed over once, but the quit code stays and is reported by every later
    // call.
    PendingInput input{std::exchange(pointer_, std::nullopt), std::nullopt, quit_exit_code_};
    if (!keys_.empty()) {
        input.key = std::move(keys_.front());
        keys_.pop_front();
    }
    // Set under the lock, so a key pressed meanwhile is not lost. With two keys queued and no
    // quit, the first call leaves it true and the second clears it.
    input_pending_.store(!keys_.empty() || quit_exit_code_.has_value(), std::memory_order_release);
    return input;
}

void ThreadExchange::sleep_until(WallClock::time_point until) {
    std::unique_lock lock(mutex_);
    // The condition is checked before sleeping too, so a key already queued returns at once.
    wake_.wait_until(lock, until, [&] { return !keys_.empty() || quit_exit_code_.has_value(); });
}

void ThreadExchange::offer_frame(const FrameSnapshot& frame) {
    const std::lock_guard lock(mutex_);
    *frame_ = frame;
    frame_fresh_ = true;
}

bool ThreadExchange::take_frame(std::unique_ptr<FrameSnapshot>& frame) {
    const std::lock_guard lock(mutex_);
    if (!frame_fresh_) {
        return false;
    }
    // Only pointers change hands. The caller's snapshot becomes the buffer that the next
    // `offer_frame` writes into, so it must not be null.
    std::swap(frame, frame_);
    frame_fresh_ = false;
    return true;
}

}  // namespace plim::sdl
