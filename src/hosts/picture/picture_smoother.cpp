#include "hosts/picture/picture_smoother.h"

#include <algorithm>
#include <array>

namespace plim::picture {
namespace {

using platform::kScreenHeight;
using platform::kScreenWidth;

// The shares of one pixel along an axis add up to this; the two axes' together to its square,
// which times the largest channel value still fits 32 bits.
constexpr int kShareBits = 12;
constexpr std::uint32_t kWhole = 1U << kShareBits;
static_assert(std::uint64_t{kWhole} * kWhole * 255 + (kWhole * kWhole / 2) <= UINT32_MAX);

// A colour's red and blue channels in the low bytes of two 32-bit halves, and its green: a
// share times either and the sums of such products stay within their half.
struct Channels {
    std::array<std::uint64_t, platform::kColours> red_blue{};
    std::array<std::uint32_t, platform::kColours> green{};
};

Channels channels_of(const platform::Palette& palette) {
    Channels channels;
    for (std::size_t i = 0; i < platform::kColours; ++i) {
        const platform::Rgb8 rgb = platform::to_rgb8(palette[i]);
        channels.red_blue[i] = std::uint64_t{rgb.red} << 32 | rgb.blue;
        channels.green[i] = rgb.green;
    }
    return channels;
}

}  // namespace

PictureSmoother::Axis::Axis(int screen_length, int picture_length) {
    const auto length = static_cast<std::size_t>(picture_length);
    std::vector<PixelRun> covered(length);
    for (std::size_t pixel = 0; pixel < length; ++pixel) {
        const int at = static_cast<int>(pixel);
        covered[pixel] = covering({at, at + 1}, picture_length, screen_length);
        taps = std::max(taps, covered[pixel].end - covered[pixel].first);
    }
    first.reserve(length);
    share.reserve(length * static_cast<std::size_t>(taps));
    for (std::size_t pixel = 0; pixel < length; ++pixel) {
        const PixelRun run = covered[pixel];
        // Near the end, the taps reach back over pixels that it does not cover.
        const int from = std::min(run.first, screen_length - taps);
        first.push_back(from);
        share.insert(share.end(), static_cast<std::size_t>(run.first - from), 0);
        // In units of which a screen pixel is `picture_length` and a picture pixel
        // `screen_length`, the edges of both fall on whole units and the overlaps are exact.
        // Each share is rounded where the overlaps so far end, so that they add up to kWhole.
        const int low = static_cast<int>(pixel) * screen_length;
        const int high = low + screen_length;
        int overlapped = 0;
        std::uint32_t given = 0;
        for (int source = run.first; source < run.end; ++source) {
            overlapped += std::min(high, (source + 1) * picture_length) -
                          std::max(low, source * picture_length);
            const auto so_far = static_cast<std::uint32_t>(
                (static_cast<std::uint64_t>(overlapped) * kWhole * 2 + screen_length) /
                (2 * static_cast<std::uint64_t>(screen_length)));
            share.push_back(so_far - given);
            given = so_far;
        }
        share.insert(share.end(), static_cast<std::size_t>(from + taps - run.end), 0);
    }
}

PictureSmoother::PictureSmoother(Size size)
    : size_{std::max(1, size.width), std::max(1, size.height)},
      columns_(kScreenWidth, size_.width),
      rows_(kScreenHeight, size_.height) {}

void PictureSmoother::smooth(const platform::Framebuffer& screen, const platform::Palette& palette,
                             Rect area, std::span<std::uint32_t> out) const {
    if (area.x < 0 || area.y < 0 || area.width <= 0 || area.height <= 0 ||
        area.x + area.width > size_.width || area.y + area.height > size_.height ||
        out.size() < static_cast<std::size_t>(area.width) * area.height) {
        return;
    }
    const Channels colours = channels_of(palette);
    constexpr std::uint64_t kHalf = kWhole * kWhole / 2;  // the sums rounded to the nearest
    constexpr int kShift = 2 * kShareBits;
    const auto column_taps = static_cast<std::size_t>(columns_.taps);
    const auto row_taps = static_cast<std::size_t>(rows_.taps);
    // The screen columns that the area takes, each row of it first made of its screen rows.
    const int left = columns_.first[static_cast<std::size_t>(area.x)];
    const int right =
        columns_.first[static_cast<std::size_t>(area.x + area.width - 1)] + columns_.taps;
    std::array<std::uint64_t, kScreenWidth> red_blue{};
    std::array<std::uint64_t, kScreenWidth> green{};
    std::uint32_t* pixel = out.data();
    for (int y = area.y; y < area.y + area.height; ++y) {
        const auto row = static_cast<std::size_t>(y);
        const std::uint32_t* row_shares = &rows_.share[row * row_taps];
        const std::uint8_t* first_row =
            screen.data() + static_cast<std::size_t>(rows_.first[row]) * kScreenWidth;
        for (int x = left; x < right; ++x) {
            const std::uint8_t* source = first_row + x;
            std::uint64_t column_red_blue = 0;
            std::uint64_t column_green = 0;
            for (std::size_t j = 0; j < row_taps; ++j) {
                const std::uint8_t number = source[j * kScreenWidth] & 0x0F;
                column_red_blue += row_shares[j] * colours.red_blue[number];
                column_green += row_shares[j] * colours.green[number];
            }
            red_blue[static_cast<std::size_t>(x)] = column_red_blue;
            green[static_cast<std::size_t>(x)] = column_green;
        }
        for (int x = area.x; x < area.x + area.width; ++x) {
            const auto column = static_cast<std::size_t>(x);
            const std::uint32_t* column_shares = &columns_.share[column * column_taps];
            const auto from = static_cast<std::size_t>(columns_.first[column]);
            std::uint64_t sum_red_blue = kHalf << 32 | kHalf;
            std::uint64_t sum_green = kHalf;
            for (std::size_t i = 0; i < column_taps; ++i) {
                sum_red_blue += column_shares[i] * red_blue[from + i];
                sum_green += column_shares[i] * green[from + i];
            }
            *pixel++ = rgb_pixel(static_cast<std::uint32_t>(sum_red_blue >> (32 + kShift)),
                                 static_cast<std::uint32_t>(sum_green >> kShift),
                                 static_cast<std::uint32_t>(sum_red_blue & 0xFFFFFFFF) >> kShift);
        }
    }
}

}  // namespace plim::picture
