// Draws the desktop icons from the plim picture: the creature from HAPPY.PCX, its white
// surround made transparent, box-filtered to each size and written as RGBA PNG files.
// Usage: make_icons HAPPY.PCX OUTPUT_DIRECTORY SIZE...

#include <png.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/pcx_decoder.h"

namespace {

using plim::platform::IndexedPicture;

// Where the creature lies in the picture, and the colour around it.
constexpr int kLeft = 0;
constexpr int kTop = 392;
constexpr int kWidth = 90;
constexpr int kHeight = 88;
constexpr std::uint8_t kSurround = 15;

struct Rgba {
    double red = 0, green = 0, blue = 0, alpha = 0;  // premultiplied, 0 to 1
};

// The creature on a square canvas, one premultiplied colour a pixel.
std::vector<Rgba> square_canvas(const IndexedPicture& picture, int& side) {
    side = std::max(kWidth, kHeight) + 4;
    std::vector<Rgba> canvas(static_cast<std::size_t>(side * side));
    const int left = (side - kWidth) / 2;
    const int top = (side - kHeight) / 2;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const std::uint8_t colour = picture.at(kLeft + x, kTop + y);
            if (colour == kSurround) {
                continue;
            }
            const auto rgb = plim::platform::to_rgb8(picture.palette[colour]);
            canvas[static_cast<std::size_t>((top + y) * side + left + x)] = {
                rgb.red / 255.0, rgb.green / 255.0, rgb.blue / 255.0, 1.0};
        }
    }
    return canvas;
}

// Area-weighted resampling from side x side to size x size.
std::vector<Rgba> resample(const std::vector<Rgba>& canvas, int side, int size) {
    std::vector<Rgba> out(static_cast<std::size_t>(size * size));
    const double scale = static_cast<double>(side) / size;
    for (int oy = 0; oy < size; ++oy) {
        for (int ox = 0; ox < size; ++ox) {
            Rgba sum;
            double weight = 0;
            const double x0 = ox * scale, x1 = (ox + 1) * scale;
            const double y0 = oy * scale, y1 = (oy + 1) * scale;
            for (int y = static_cast<int>(y0); y < side && y < y1; ++y) {
                const double wy = std::min<double>(y + 1, y1) - std::max<double>(y, y0);
                for (int x = static_cast<int>(x0); x < side && x < x1; ++x) {
                    const double w = wy * (std::min<double>(x + 1, x1) - std::max<double>(x, x0));
                    const Rgba& p = canvas[static_cast<std::size_t>(y * side + x)];
                    sum.red += p.red * w;
                    sum.green += p.green * w;
                    sum.blue += p.blue * w;
                    sum.alpha += p.alpha * w;
                    weight += w;
                }
            }
            out[static_cast<std::size_t>(oy * size + ox)] = {sum.red / weight, sum.green / weight,
                                                            sum.blue / weight, sum.alpha / weight};
        }
    }
    return out;
}

bool write_png(const std::filesystem::path& path, const std::vector<Rgba>& pixels, int size) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(size), static_cast<png_uint_32>(size), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<std::size_t>(size) * 4);
    const auto level = [](double v) { return static_cast<png_byte>(std::clamp(v * 255 + 0.5, 0.0, 255.0)); };
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const Rgba& p = pixels[static_cast<std::size_t>(y * size + x)];
            const double a = p.alpha;
            png_byte* out = &row[static_cast<std::size_t>(x) * 4];
            out[0] = level(a > 0 ? p.red / a : 0);
            out[1] = level(a > 0 ? p.green / a : 0);
            out[2] = level(a > 0 ? p.blue / a : 0);
            out[3] = level(a);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: make_icons HAPPY.PCX OUTPUT_DIRECTORY SIZE...\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::byte> data(bytes.size());
    std::transform(bytes.begin(), bytes.end(), data.begin(), [](char c) { return static_cast<std::byte>(c); });
    const auto decoded = plim::platform::decode_pcx(data);
    const auto* picture = std::get_if<IndexedPicture>(&decoded);
    if (!picture || picture->width < kLeft + kWidth || picture->height < kTop + kHeight) {
        std::cerr << "make_icons: " << argv[1] << " does not hold the plim picture\n";
        return 1;
    }
    int side = 0;
    const auto canvas = square_canvas(*picture, side);
    const std::filesystem::path directory = argv[2];
    std::filesystem::create_directories(directory);
    for (int i = 3; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        const auto path = directory / ("plim-" + std::to_string(size) + ".png");
        if (size <= 0 || !write_png(path, resample(canvas, side, size), size)) {
            std::cerr << "make_icons: cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}
