/*
 * Shrinks the whole screen by averaging the colours under each target pixel. spans works out, once
 * for the columns and once for the rows, which source pixels a target pixel covers and with what
 * weight. shrink_screen then combines the two weights for each source pixel and packs the rounded
 * sums with rgb_pixel.
 */
#include "hosts/picture/picture_shrinker.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace plim::picture {
namespace {

using platform::kScreenHeight;
using platform::kScreenWidth;

// The source pixels that one target pixel covers along an axis, with the share of each.
struct Span {
    int first = 0;
    // They add up to 1, apart from rounding.
    std::vector<double> shares;
};

// From 640 to 400 the step is 1.6, so target pixel 1 covers 1.6 to 3.2: source pixels 1, 2 and 3
// with shares 0.25, 0.625 and 0.125.
std::vector<Span> spans(int source_length, int target_length) {
    std::vector<Span> result(static_cast<std::size_t>(target_length));
    const double step = static_cast<double>(source_length) / target_length;
    for (int target = 0; target < target_length; ++target) {
        const double low = target * step;
        // The cap keeps a rounding error in the last product from adding a source pixel past the
        // end.
        const double high = std::min<double>(source_length, (target + 1) * step);
        Span& span = result[static_cast<std::size_t>(target)];
        span.first = static_cast<int>(std::floor(low));
        for (int source = span.first; source < high; ++source) {
            const double covered =
                std::min<double>(high, source + 1) - std::max<double>(low, source);
            span.shares.push_back(covered / (high - low));
        }
    }
    return result;
}

}  // namespace

void shrink_screen(const platform::Framebuffer& screen, const platform::Palette& palette, Size size,
                   std::span<std::uint32_t> out) {
    // With the clamp a step is never below 1. The rows in `out` are packed by this clamped width,
    // not by size.width.
    const int width = std::clamp(size.width, 1, kScreenWidth);
    const int height = std::clamp(size.height, 1, kScreenHeight);
    // A buffer that is too small is left as it was.
    if (out.size() < static_cast<std::size_t>(width) * height) {
        return;
    }
    // Converted once per call, since the inner loop looks a colour up for every source pixel it
    // visits.
    std::array<std::array<double, 3>, platform::kColours> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const platform::Rgb8 rgb = platform::to_rgb8(palette[i]);
        colours[i] = {static_cast<double>(rgb.red), static_cast<double>(rgb.green),
                      static_cast<double>(rgb.blue)};
    }
    const std::vector<Span> columns = spans(kScreenWidth, width);
    const std::vector<Span> rows = spans(kScreenHeight, height);
    for (int y = 0; y < height; ++y) {
        const Span& row = rows[static_cast<std::size_t>(y)];
        for (int x = 0; x < width; ++x) {
            const Span& column = columns[static_cast<std::size_t>(x)];
            std::array<double, 3> sum{};
            for (std::size_t j = 0; j < row.shares.size(); ++j) {
                const std::uint8_t* source =
                    screen.data() + (static_cast<std::size_t>(row.first) + j) * kScreenWidth +
                    static_cast<std::size_t>(column.first);
                for (std::size_t i = 0; i < column.shares.size(); ++i) {
                    // The share of the area is the product of the shares along the two axes. As
                    // these products add up to 1, each sum stays within 0 to 255 and cannot spill
                    // into the next channel in rgb_pixel.
                    const double share = row.shares[j] * column.shares[i];
                    const auto& colour = colours[source[i] & 0x0F];
                    for (int channel = 0; channel < 3; ++channel) {
                        sum[static_cast<std::size_t>(channel)] +=
                            share * colour[static_cast<std::size_t>(channel)];
                    }
                }
            }
            out[static_cast<std::size_t>(y) * width + x] =
                rgb_pixel(static_cast<std::uint32_t>(std::lround(sum[0])),
                          static_cast<std::uint32_t>(std::lround(sum[1])),
                          static_cast<std::uint32_t>(std::lround(sum[2])));
        }
    }
}

}  // namespace plim::picture
