#pragma once
// The screen smoothed to any size by area averaging: each pixel of the picture is the mean colour
// of the part of the screen it covers. Larger than the screen, that is the screen enlarged by
// nearest neighbour to any whole factor and averaged down from there: whole pixels whose edges
// blend where they fall inside a pixel of the picture. Smaller, fine patterns become their mean
// colour rather than stripes of the pixels that a sampling would keep. Any part of the picture
// made alone equals that part of the whole, so a changed screen area is smoothed again alone.

#include <cstdint>
#include <span>
#include <vector>

#include "hosts/picture/picture_layout.h"
#include "platform/palette.h"
#include "platform/vga.h"

namespace plim::picture {

// The pixel format of the smoothed picture: 0x00RRGGBB in a 32-bit value
// (SDL_PIXELFORMAT_RGB888).
inline constexpr std::uint32_t rgb_pixel(std::uint32_t red, std::uint32_t green,
                                         std::uint32_t blue) {
    return red << 16 | green << 8 | blue;
}

class PictureSmoother {
  public:
    // For a picture of `size`, at least 1 x 1.
    explicit PictureSmoother(Size size);

    Size size() const { return size_; }
    // Writes `area` of the picture (in its own pixels, within it) into `out`, which holds
    // area.width * area.height pixels, row by row. The pixels that a change of a screen area
    // touches are those that PictureLayout::output_area gives for it, less the picture's corner.
    void smooth(const platform::Framebuffer& screen, const platform::Palette& palette, Rect area,
                std::span<std::uint32_t> out) const;

  private:
    // Along an axis, for each pixel of the picture: the screen pixels it covers and the share of
    // each, in fixed parts of a whole. Every pixel takes as many screen pixels as the one that
    // covers most, those outside its part with no share, so that each is made alike.
    struct Axis {
        int taps = 0;                      // screen pixels a pixel takes
        std::vector<int> first;            // its first one
        std::vector<std::uint32_t> share;  // theirs, `taps` for each pixel

        Axis(int screen_length, int picture_length);
    };

    Size size_;
    Axis columns_;
    Axis rows_;
};

}  // namespace plim::picture
