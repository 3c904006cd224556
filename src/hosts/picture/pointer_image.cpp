/*
 * Turns the mouse pointer's two bit masks into a colour image with opacity, and resamples that
 * image for a cursor of another size. pointer_as_cursor makes the image only while the shown
 * pointer lies exactly where the mouse is, and pointer_image refuses shapes that a plain image
 * cannot show. In both cases the empty result tells the caller that there is no cursor image to
 * use. scaled_pointer works on a finished image and needs neither the masks nor the palette.
 */
#include "hosts/picture/pointer_image.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace plim::picture {

std::optional<PointerImage> pointer_image(const platform::PointerShape& shape,
                                          const platform::Palette& palette) {
    // Where the screen mask clears a pixel, the pointer mask sets it to colour 15 or leaves it 0.
    const platform::Rgb8 black = platform::to_rgb8(palette[0]);
    const platform::Rgb8 white = platform::to_rgb8(palette[0x0F]);
    PointerImage image;
    image.hot_spot_column = shape.hot_spot_column;
    image.hot_spot_row = shape.hot_spot_row;
    for (int row = 0; row < PointerImage::kSide; ++row) {
        const auto screen_row = shape.screen_mask[static_cast<std::size_t>(row)];
        const auto pointer_row = shape.pointer_mask[static_cast<std::size_t>(row)];
        // A bit set in both masks inverts the screen beneath, which no fixed colour can show, so a
        // single such pixel rejects the whole shape.
        if ((screen_row & pointer_row) != 0) {
            return std::nullopt;
        }
        for (int column = 0; column < PointerImage::kSide; ++column) {
            // The leftmost column is the highest bit of the row.
            const int bit = PointerImage::kSide - 1 - column;
            std::uint8_t* pixel =
                &image.rgba[static_cast<std::size_t>(row * PointerImage::kSide + column) * 4];
            // The pointer bit is known to be 0 here, so the screen shows through unchanged.
            if (((screen_row >> bit) & 1) != 0) {
                continue;  // clear
            }
            const platform::Rgb8& colour = ((pointer_row >> bit) & 1) != 0 ? white : black;
            const std::array<std::uint8_t, 4> bytes = {colour.red, colour.green, colour.blue, 0xFF};
            std::memcpy(pixel, bytes.data(), bytes.size());
        }
    }
    return image;
}

std::optional<PointerImage> pointer_as_cursor(const hosts::ShownPointer& pointer,
                                              const platform::MouseDriver& machines,
                                              const platform::Palette& palette,
                                              std::optional<platform::PointerPosition> mouse) {
    const std::optional<platform::PointerPosition> at =
        hosts::shown_at(pointer, machines.visible(), machines.position());
    // A pointer that is hidden, or stands anywhere but at the mouse, gets no cursor image, as a
    // cursor would appear in the wrong place.
    if (!at || !mouse || *mouse != *at) {
        return std::nullopt;
    }
    return pointer_image(machines.shape(), palette);
}

namespace {

// How much of the pixel from `first` to `first + 1` the span from `from` to `to` covers.
double overlap(double from, double to, int first) {
    // The span from 1.5 to 3 covers 0.5 of pixel 1 and all of pixel 2; a pixel outside the span
    // would come out negative and is held at 0.
    return std::max(0.0, std::min(to, first + 1.0) - std::max(from, static_cast<double>(first)));
}

}  // namespace

// Averages by area: each pixel of the result gathers the image pixels beneath it, in proportion to
// how much of each it covers.
ScaledPointer scaled_pointer(const PointerImage& image, double scale) {
    constexpr int kSide = PointerImage::kSide;
    const int left = std::min(image.hot_spot_column, 0);
    const int top = std::min(image.hot_spot_row, 0);
    // A hot spot outside the image enlarges the square until it lies inside. With the hot spot at
    // column -1 and row 0, left is -1 and the side grows by one, the image moving one column
    // right.
    const int side =
        std::max({kSide, image.hot_spot_column + 1, image.hot_spot_row + 1}) - std::min(left, top);
    ScaledPointer scaled;
    scaled.side = std::max(static_cast<int>(std::lround(side * scale)), 1);
    scaled.hot_x = static_cast<int>(std::lround((image.hot_spot_column - left) * scale));
    scaled.hot_y = static_cast<int>(std::lround((image.hot_spot_row - top) * scale));
    // Rounding can put the hot spot just past the edge: in a square of 16 at scale 0.5, column 15
    // gives 7.5, rounded to 8, while the last column is 7.
    scaled.hot_x = std::min(scaled.hot_x, scaled.side - 1);
    scaled.hot_y = std::min(scaled.hot_y, scaled.side - 1);
    scaled.argb.assign(static_cast<std::size_t>(scaled.side) * scaled.side, 0);
    // Source pixels per pixel of the square, the image lying at (-left, -top) on it.
    const double step = static_cast<double>(side) / scaled.side;
    for (int y = 0; y < scaled.side; ++y) {
        const double from_y = y * step;
        const double to_y = from_y + step;
        for (int x = 0; x < scaled.side; ++x) {
            const double from_x = x * step;
            const double to_x = from_x + step;
            // Colours weighted by their opacity, so that clear pixels lend no colour.
            std::array<double, 4> sum{};
            // Adding `top` turns a row of the square into a row of the image. The limits drop rows
            // outside the image, so the margin made for the hot spot stays clear.
            for (int row = std::max(static_cast<int>(from_y) + top, 0);
                 row < std::min(static_cast<int>(std::ceil(to_y)) + top, kSide); ++row) {
                const double height = overlap(from_y, to_y, row - top);
                for (int column = std::max(static_cast<int>(from_x) + left, 0);
                     column < std::min(static_cast<int>(std::ceil(to_x)) + left, kSide); ++column) {
                    const std::uint8_t* pixel =
                        &image.rgba[static_cast<std::size_t>(row * kSide + column) * 4];
                    // The covered area in source pixels, times the opacity.
                    const double weight =
                        height * overlap(from_x, to_x, column - left) * pixel[3] / 255.0;
                    for (int channel = 0; channel < 3; ++channel) {
                        sum[static_cast<std::size_t>(channel)] += weight * pixel[channel];
                    }
                    sum[3] += weight;
                }
            }
            // Nothing opaque lies here: the pixel keeps the 0 it was filled with, and the division
            // by the weight is avoided.
            if (sum[3] <= 0) {
                continue;
            }
            const auto channel = [&](std::size_t which) {
                return static_cast<std::uint32_t>(std::lround(sum[which] / sum[3]));
            };
            // The opaque area as a part of the whole area, which is step * step: half covered
            // gives 127.5, rounded to 128.
            const auto alpha =
                static_cast<std::uint32_t>(std::lround(255.0 * sum[3] / (step * step)));
            // The colours were divided by the opaque weight alone, so they are not darkened by the
            // opacity. The limit of 255 keeps a rounding excess from overflowing the top byte.
            scaled.argb[static_cast<std::size_t>(y * scaled.side + x)] =
                std::min(alpha, 255U) << 24 | channel(0) << 16 | channel(1) << 8 | channel(2);
        }
    }
    return scaled;
}

}  // namespace plim::picture
