/*
 * Converts each palette entry to a pixel value of `format`; the result fits only that palette and
 * format, so a change of either needs a new table.
 */
#include "hosts/sdl/palette_texels.h"

namespace plim::sdl {

picture::Texels palette_texels(const platform::Palette& palette, const SDL_PixelFormat* format) {
    picture::Texels texels{};
    for (std::size_t i = 0; i < texels.size(); ++i) {
        const platform::Rgb8 rgb = platform::to_rgb8(palette[i]);
        texels[i] = SDL_MapRGB(format, rgb.red, rgb.green, rgb.blue);
    }
    return texels;
}

}  // namespace plim::sdl
