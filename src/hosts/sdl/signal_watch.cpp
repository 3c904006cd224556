#include "hosts/sdl/signal_watch.h"

#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <ctime>

namespace plim::sdl {

SignalWatch::SignalWatch() {
    sigemptyset(&watched_);
    sigaddset(&watched_, SIGINT);
    sigaddset(&watched_, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &watched_, &previous_mask_);
    descriptor_ = signalfd(-1, &watched_, SFD_NONBLOCK | SFD_CLOEXEC);
}

SignalWatch::~SignalWatch() {
    while (take()) {
        // A signal that came after the end was handled is dropped, not delivered on unblocking.
    }
    if (descriptor_ >= 0) {
        close(descriptor_);
    }
    pthread_sigmask(SIG_SETMASK, &previous_mask_, nullptr);
}

std::optional<int> SignalWatch::take() {
    const timespec no_wait{0, 0};
    const int signal = sigtimedwait(&watched_, nullptr, &no_wait);
    if (signal < 0) {
        return std::nullopt;
    }
    return signal;
}

}  // namespace plim::sdl
