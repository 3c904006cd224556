#pragma once
// The machine's pointer as a picture of its own, for a host that shows it apart from the screen
// (as the desktop's cursor): each pixel the colour the pointer gives it, or clear where the
// screen shows through. A shape that inverts the screen under it has no such picture.

#include <array>
#include <cstdint>
#include <optional>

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

}  // namespace plim::picture
