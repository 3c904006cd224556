#pragma once
// The screen made smaller than 640 x 480 by area averaging: each pixel of the small picture is the
// mean colour of the screen area it covers, so that fine patterns become their mean colour rather
// than stripes of the pixels that a sampling would keep.

#include <cstdint>
#include <span>

#include "hosts/picture/picture_layout.h"
#include "platform/palette.h"
#include "platform/vga.h"

namespace plim::picture {

// The pixel format of the small picture: 0x00RRGGBB in a 32-bit value (SDL_PIXELFORMAT_RGB888).
inline constexpr std::uint32_t rgb_pixel(std::uint32_t red, std::uint32_t green,
                                         std::uint32_t blue) {
    return red << 16 | green << 8 | blue;
}

// Writes the screen shrunk to `size` (at most 640 x 480, at least 1 x 1) into `out`, which
// holds size.width * size.height pixels, row by row.
void shrink_screen(const platform::Framebuffer& screen, const platform::Palette& palette, Size size,
                   std::span<std::uint32_t> out);

}  // namespace plim::picture
