/*
 * Paints shapes pixel by pixel on the VGA. Lines and box outlines come down to walk_line, which
 * visits only the on-screen steps of the longer axis, and plot_xy drops whatever still falls
 * outside. Filled boxes and flood fill keep their own ranges inside the screen and write to the
 * VGA directly.
 */
#include "services/raster.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace plim::services::raster {

using platform::kScreenHeight;
using platform::kScreenWidth;

namespace {

bool on_screen(std::int64_t x, std::int64_t y) {
    return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
}

void plot_xy(platform::Vga& vga, std::int64_t x, std::int64_t y, std::uint8_t colour) {
    // The test comes before the narrowing to int, so a far-off coordinate cannot wrap onto the
    // screen.
    if (on_screen(x, y)) {
        vga.set_pixel(static_cast<int>(x), static_cast<int>(y), colour);
    }
}

// Pixels of a line whose major axis is `major`: the minor coordinate at step i rounds
// i * minor_length / major_length to nearest. Only the steps whose major coordinate lies on the
// screen (0 to `major_limit` - 1) are visited.
template <class Plot>
void walk_line(std::int64_t major0, std::int64_t minor0, std::int64_t major_delta,
               std::int64_t minor_delta, std::int64_t major_limit, Plot plot_at) {
    const std::int64_t length = std::abs(major_delta);
    const std::int64_t rise = std::abs(minor_delta);
    const std::int64_t major_step = major_delta < 0 ? -1 : 1;
    const std::int64_t minor_step = minor_delta < 0 ? -1 : 1;
    // Steps i with 0 <= major0 + major_step * i < major_limit.
    std::int64_t first = 0;
    std::int64_t last = length;
    if (major_step > 0) {
        // Starting at major0 = -5, first becomes 5 and the walk begins at coordinate 0. The step
        // number still counts from the true start, so clipping does not shift the slope.
        first = std::max(first, -major0);
        last = std::min(last, major_limit - 1 - major0);
    } else {
        // Walking backwards from 700 with a limit of 640, first is 61, which lands on 639.
        first = std::max(first, major0 - (major_limit - 1));
        last = std::min(last, major0);
    }
    for (std::int64_t i = first; i <= last; ++i) {
        // Adding half the divisor rounds to nearest in integers: length 4 and rise 1 give the
        // offsets 0, 0, 1, 1, 1. A zero length is a single point and must not reach the division.
        const std::int64_t offset = length == 0 ? 0 : (2 * i * rise + length) / (2 * length);
        plot_at(major0 + major_step * i, minor0 + minor_step * offset);
    }
}

}  // namespace

void plot(platform::Vga& vga, PixelPoint p, std::uint8_t colour) { plot_xy(vga, p.x, p.y, colour); }

void line(platform::Vga& vga, PixelPoint a, PixelPoint b, std::uint8_t colour) {
    const std::int64_t dx = b.x - a.x;
    const std::int64_t dy = b.y - a.y;
    // The longer axis leads, so the other moves by at most one pixel a step and the line has no
    // gaps; a tie goes to x.
    if (std::abs(dx) >= std::abs(dy)) {
        walk_line(a.x, a.y, dx, dy, kScreenWidth,
                  [&](std::int64_t x, std::int64_t y) { plot_xy(vga, x, y, colour); });
    } else {
        walk_line(a.y, a.x, dy, dx, kScreenHeight,
                  [&](std::int64_t y, std::int64_t x) { plot_xy(vga, x, y, colour); });
    }
}

void box(platform::Vga& vga, PixelPoint a, PixelPoint b, std::uint8_t colour) {
    line(vga, {a.x, a.y}, {b.x, a.y}, colour);
    line(vga, {a.x, b.y}, {b.x, b.y}, colour);
    line(vga, {a.x, a.y}, {a.x, b.y}, colour);
    line(vga, {b.x, a.y}, {b.x, b.y}, colour);
}

void filled_box(platform::Vga& vga, PixelPoint a, PixelPoint b, std::uint8_t colour) {
    const std::int64_t left = std::max<std::int64_t>(std::min(a.x, b.x), 0);
    const std::int64_t right = std::min<std::int64_t>(std::max(a.x, b.x), kScreenWidth - 1);
    const std::int64_t top = std::max<std::int64_t>(std::min(a.y, b.y), 0);
    const std::int64_t bottom = std::min<std::int64_t>(std::max(a.y, b.y), kScreenHeight - 1);
    // A box wholly left or right of the screen would give fill_span a width below 1. One wholly
    // above or below needs no test, as its row loop is empty.
    if (left > right) {
        return;
    }
    for (std::int64_t y = top; y <= bottom; ++y) {
        vga.fill_span(static_cast<int>(left), static_cast<int>(y), static_cast<int>(right - left + 1),
                      colour);
    }
}

void circle(platform::Vga& vga, PixelPoint centre, std::int64_t radius, std::uint8_t colour) {
    const bool wholly_off_screen = centre.x + radius < 0 || centre.x - radius >= kScreenWidth ||
                                   centre.y + radius < 0 || centre.y - radius >= kScreenHeight;
    if (wholly_off_screen) {
        return;
    }
    // One eighth of the ring is walked from (radius, 0) to the diagonal and mirrored into the
    // other seven. The sign of error decides whether x steps inward: radius 2 visits (2, 0) and
    // (2, 1), then stops as x falls below y.
    std::int64_t x = radius;
    std::int64_t y = 0;
    std::int64_t error = 1 - radius;
    while (x >= y) {
        for (const auto& [px, py] : {std::pair{x, y}, {y, x}, {-y, x}, {-x, y}, {-x, -y}, {-y, -x},
                                    {y, -x}, {x, -y}}) {
            plot_xy(vga, centre.x + px, centre.y + py, colour);
        }
        ++y;
        if (error < 0) {
            error += 2 * y + 1;
        } else {
            --x;
            error += 2 * (y - x) + 1;
        }
    }
}

// Works on whole runs: a seed is widened to its full run on the row, the run is painted, and the
// runs touching it above and below are pushed as new seeds.
void flood_fill(platform::Vga& vga, PixelPoint start, std::uint8_t colour, std::uint8_t border) {
    if (!on_screen(start.x, start.y)) {
        return;
    }
    // Painted pixels take the border colour when the two are the same, which keeps the fill from
    // coming back to them; otherwise it remembers where it has been.
    const bool paints_border = colour == border;
    std::vector<bool> visited(paints_border ? 0 : static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
    const auto fillable = [&](int x, int y) {
        return vga.pixel(x, y) != border &&
               (paints_border ||
                !visited[static_cast<std::size_t>(y) * kScreenWidth + static_cast<std::size_t>(x)]);
    };
    std::vector<std::pair<int, int>> seeds{{static_cast<int>(start.x), static_cast<int>(start.y)}};
    while (!seeds.empty()) {
        const auto [seed_x, y] = seeds.back();
        seeds.pop_back();
        // A seed can be stale, because another run may have covered its pixel since it was pushed.
        if (!fillable(seed_x, y)) {
            continue;
        }
        int left = seed_x;
        while (left > 0 && fillable(left - 1, y)) {
            --left;
        }
        int right = seed_x;
        while (right < kScreenWidth - 1 && fillable(right + 1, y)) {
            ++right;
        }
        for (int x = left; x <= right; ++x) {
            if (!paints_border) {
                // Without this mark, pixels painted in a colour other than the border would still
                // count as fillable and the loop would not end.
                visited[static_cast<std::size_t>(y) * kScreenWidth + static_cast<std::size_t>(x)] = true;
            }
            vga.set_pixel(x, y, colour);
        }
        for (const int next_y : {y - 1, y + 1}) {
            if (next_y < 0 || next_y >= kScreenHeight) {
                continue;
            }
            for (int x = left; x <= right; ++x) {
                // Only the first pixel of each run is pushed: with columns 3 to 5 and 8 fillable,
                // the seeds are 3 and 8. Testing x == left first also keeps x - 1 from reaching
                // -1.
                if (fillable(x, next_y) && (x == left || !fillable(x - 1, next_y))) {
                    seeds.emplace_back(x, next_y);
                }
            }
        }
    }
}

}  // namespace plim::services::raster
