#pragma once
// Writes a screen as an 8-bit indexed PNG whose palette is the DAC palette.

#include <filesystem>
#include <string>

#include "platform/palette.h"
#include "platform/vga.h"

namespace plim::headless {

// Empty on success, else what went wrong.
std::string write_png(const std::filesystem::path& path, const platform::Framebuffer& pixels,
                      const platform::Palette& palette);

}  // namespace plim::headless
