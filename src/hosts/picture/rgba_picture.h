#pragma once
// The screen as the page's canvas takes it: four bytes a pixel (red, green, blue, opaque), row
// by row, brought up to date area by area from the colour numbers and the palette.

#include <cstdint>
#include <vector>

#include "hosts/picture/picture_layout.h"
#include "platform/palette.h"
#include "platform/vga.h"

namespace plim::picture {

class RgbaPicture {
  public:
    RgbaPicture();

    // Writes the pixels of `area` from `picture` in the colours of `palette`.
    void update(const platform::Framebuffer& picture, const platform::Palette& palette, Rect area);
    const std::uint8_t* data() const { return bytes_.data(); }

  private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace plim::picture
