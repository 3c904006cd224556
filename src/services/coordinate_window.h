#pragma once
// The logical coordinate window laid over the screen, and the mapping of logical points to pixels.

#include <cstdint>

#include "services/extended.h"

namespace plim::services {

// A point in logical coordinates: whole 16-bit numbers and singles both convert to it exactly.
struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct PixelPoint {
    std::int64_t x = 0;
    std::int64_t y = 0;
    friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

class CoordinateWindow {
  public:
    // No window: logical coordinates are pixels.
    CoordinateWindow() = default;
    // Logical `first` maps to the top-left pixel and `second` to the bottom-right one; y grows
    // downward. The scales are doubles, the products are formed in extended precision.
    CoordinateWindow(Point first, Point second);

    PixelPoint to_pixel(Point logical) const;
    // A length along x, as a circle's radius is scaled.
    Extended scale_length_x(double length) const;

  private:
    Point origin_{};
    double scale_x_ = 1;
    double scale_y_ = 1;
};

}  // namespace plim::services
