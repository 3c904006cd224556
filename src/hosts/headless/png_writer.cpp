/*
 * Writes one screen through libpng as a palette image, in the order the library needs: header,
 * palette, rows, end. An error inside libpng jumps back to the setjmp point, where it becomes a
 * returned message. The file closes itself on every return, while the libpng structures are
 * destroyed by hand on each path.
 */
#include "hosts/headless/png_writer.h"

#include <png.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace plim::headless {

std::string write_png(const std::filesystem::path& path, const platform::Framebuffer& pixels,
                      const platform::Palette& palette) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"),
                                                         &std::fclose);
    if (!file) {
        return "cannot write " + path.string() + ": " + std::strerror(errno);
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Covers a failure of either creation call; png_destroy_write_struct accepts a null png.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return "cannot write " + path.string() + ": out of memory";
    }
    // setjmp gives 0 on the direct pass and nonzero when a later libpng call fails. png and info
    // are not reassigned in between, so they are still valid to destroy.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return "cannot write " + path.string();
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, platform::kScreenWidth, platform::kScreenHeight, 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::array<png_color, platform::kColours> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const platform::Rgb8 rgb = platform::to_rgb8(palette[i]);
        colours[i] = {rgb.red, rgb.green, rgb.blue};
    }
    // The palette has to be set before png_write_info, which writes it out ahead of the rows.
    png_set_PLTE(png, info, colours.data(), platform::kColours);
    png_write_info(png, info);
    for (int y = 0; y < platform::kScreenHeight; ++y) {
        // libpng takes a non-const row pointer but only reads it.
        auto* row = const_cast<png_bytep>(pixels.data() + static_cast<std::size_t>(y) * platform::kScreenWidth);
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // The last bytes may still sit in the stdio buffer, and the result of the closing fclose is
    // dropped, so a full disk would go unreported without this flush.
    if (std::fflush(file.get()) != 0) {
        return "cannot write " + path.string() + ": " + std::strerror(errno);
    }
    return {};
}

}  // namespace plim::headless
