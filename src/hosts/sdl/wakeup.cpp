/*
 * Keeps an eventfd counter that wake raises by one, making the descriptor readable, and take reads
 * back to zero.
 */
#include "hosts/sdl/wakeup.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace plim::sdl {

Wakeup::Wakeup() : descriptor_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

Wakeup::~Wakeup() {
    if (descriptor_ >= 0) {
        close(descriptor_);
    }
}

void Wakeup::wake() const {
    if (descriptor_ >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = write(descriptor_, &one, sizeof one);
    }
}

// Three wakes before one take leave nothing pending; with no wake, the non-blocking read returns
// at once.
void Wakeup::take() const {
    std::uint64_t count = 0;
    [[maybe_unused]] const auto read_bytes = read(descriptor_, &count, sizeof count);
}

}  // namespace plim::sdl
