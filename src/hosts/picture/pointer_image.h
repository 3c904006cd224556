#pragma once
// The machine's pointer as a picture of its own, for a host that shows it apart from the screen
// (as the desktop's cursor): each pixel the colour the pointer gives it, or clear where the
// screen shows through. A shape that inverts the screen under it has no such picture.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "hosts/common/shown_pointer.h"
#include "platform/mouse_driver.h"
#include "platform/palette.h"

namespace plim::picture {

struct PointerImage {
    static constexpr int kSide = 16;
    // Red, green, blue and opacity (0 or 255), row by row.
    std::array<std::uint8_t, std::size_t{kSide} * kSide * 4> rgba{};
    int hot_spot_column = 0;
    int hot_spot_row = 0;
    friend bool operator==(const PointerImage&, const PointerImage&) = default;
};

// The picture of `shape` in the colours of `palette`; none when some pixel of the shape inverts
// the screen (both masks set), which only a composed pointer shows.
std::optional<PointerImage> pointer_image(const platform::PointerShape& shape,
                                          const platform::Palette& palette);

// The picture a host shows as the mouse's cursor in place of composing the pointer: that of the
// pointer `pointer` shows, while it stands exactly where the mouse points over the picture
// (`mouse`: none when the mouse is elsewhere) and its shape has a picture; else none.
std::optional<PointerImage> pointer_as_cursor(const hosts::ShownPointer& pointer,
                                              const platform::MouseDriver& machines,
                                              const platform::Palette& palette,
                                              std::optional<platform::PointerPosition> mouse);

// A pointer's picture at a scale, for a cursor: 32-bit pixels 0xAARRGGBB, row by row, on a
// square of `side` pixels as large as needs be to hold the hot spot too (a cursor's hot spot
// lies on its picture), which lies at the top left corner of the pixel it is on.
struct ScaledPointer {
    int side = 0;
    std::vector<std::uint32_t> argb;
    int hot_x = 0;
    int hot_y = 0;
};

// `image` with each of its pixels `scale` pixels wide (at least one): at a whole scale its pixels
// enlarged, at any other each pixel the mean of what it covers, as the picture is smoothed.
ScaledPointer scaled_pointer(const PointerImage& image, double scale);

}  // namespace plim::picture
