// Draws the icons from the plim picture: the creature from HAPPY.PCX, its white surround made
// transparent, box-filtered to each size and written as RGBA PNG files, plim-SIZE.png; for
// "maskable:SIZE", on black with room all round for a mask's shape, plim-maskable-SIZE.png.
// Usage: make_icons HAPPY.PCX OUTPUT_DIRECTORY SIZE|maskable:SIZE...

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
#include "png_file.h"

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

// A maskable icon: opaque black, the creature's square a share of its side that keeps the
// creature, which is round, inside the circle of 0.8 of the side that every mask keeps.
constexpr Rgba kMaskBackground{0, 0, 0, 1};
constexpr double kMaskableShare = 0.9;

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

// The pixels as RGBA bytes, no longer premultiplied.
std::vector<std::uint8_t> rgba_bytes(const std::vector<Rgba>& pixels) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(pixels.size() * 4);
    const auto level = [](double v) {
        return static_cast<std::uint8_t>(std::clamp(v * 255 + 0.5, 0.0, 255.0));
    };
    for (const Rgba& p : pixels) {
        const double a = p.alpha;
        bytes.insert(bytes.end(), {level(a > 0 ? p.red / a : 0), level(a > 0 ? p.green / a : 0),
                                   level(a > 0 ? p.blue / a : 0), level(a)});
    }
    return bytes;
}

// The creature on black, with room all round for a mask's shape.
std::vector<Rgba> maskable_canvas(const std::vector<Rgba>& creature, int side, int& padded_side) {
    padded_side = static_cast<int>(side / kMaskableShare + 0.5);
    const int offset = (padded_side - side) / 2;
    std::vector<Rgba> canvas(static_cast<std::size_t>(padded_side * padded_side), kMaskBackground);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const Rgba& p = creature[static_cast<std::size_t>(y * side + x)];
            Rgba& out = canvas[static_cast<std::size_t>((offset + y) * padded_side + offset + x)];
            // The creature over the background, premultiplied.
            out = {p.red + out.red * (1 - p.alpha), p.green + out.green * (1 - p.alpha),
                   p.blue + out.blue * (1 - p.alpha), p.alpha + out.alpha * (1 - p.alpha)};
        }
    }
    return canvas;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: make_icons HAPPY.PCX OUTPUT_DIRECTORY SIZE...\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    std::vector<std::byte> data(bytes.size());
    std::transform(bytes.begin(), bytes.end(), data.begin(),
                   [](char c) { return static_cast<std::byte>(c); });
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
    int padded_side = 0;
    const auto maskable = maskable_canvas(canvas, side, padded_side);
    for (int i = 3; i < argc; ++i) {
        const std::string wanted = argv[i];
        const std::string prefix = "maskable:";
        const bool masked = wanted.starts_with(prefix);
        const int size = std::atoi(wanted.c_str() + (masked ? prefix.size() : 0));
        const auto path =
            directory / ((masked ? "plim-maskable-" : "plim-") + std::to_string(size) + ".png");
        if (size <= 0 ||
            !plim::icons::write_png(path,
                                    rgba_bytes(masked ? resample(maskable, padded_side, size)
                                                      : resample(canvas, side, size)),
                                    size, size)) {
            std::cerr << "make_icons: cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}
