#pragma once
// A PNG file of RGBA pixels written without a library: each row filtered against the pixel to its
// left, and the whole compressed with deflate's fixed codes and runs of a repeated byte, which is
// what an icon of flat colours and a clear surround needs. Both builds of the icon tool use it.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace plim::icons {

// `rgba` holds `width` x `height` pixels of four bytes, row by row from the top; false when the
// file cannot be written.
bool write_png(const std::filesystem::path& path, const std::vector<std::uint8_t>& rgba, int width,
               int height);

}  // namespace plim::icons
