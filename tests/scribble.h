#pragma once
// Random strokes over a machine's screen and its pointer moved somewhere, for the tests of what
// draws the screen's changes.

#include <cstdint>
#include <random>

#include "platform/machine.h"

namespace plim {

// Three strokes of random colours and lengths, and the pointer moved to a random point.
inline void scribble(platform::Machine& machine, std::mt19937& random) {
    using platform::kScreenHeight;
    using platform::kScreenWidth;
    for (int i = 0; i < 3; ++i) {
        const int x = static_cast<int>(random() % kScreenWidth);
        const int y = static_cast<int>(random() % kScreenHeight);
        const int count = 1 + static_cast<int>(random() % (kScreenWidth - x));
        machine.vga.fill_span(x, y, count, static_cast<std::uint8_t>(random() & 0x0F));
    }
    machine.mouse.move_to(
        {static_cast<int>(random() % kScreenWidth), static_cast<int>(random() % kScreenHeight)});
}

}  // namespace plim
