#pragma once
// The palette's colours as pixel values in one of SDL's pixel formats.

#include <SDL.h>

#include "hosts/picture/picture_scaler.h"
#include "platform/palette.h"

namespace plim::sdl {

picture::Texels palette_texels(const platform::Palette& palette, const SDL_PixelFormat* format);

}  // namespace plim::sdl
