#pragma once
// The pixel square of one glyph sample: where a lit font pixel lands in a big letter, and the
// radius of the circle drawn in it. Values are singles, worked out in extended precision.

#include "services/coordinate_window.h"
#include "services/numbers.h"

namespace plim::letters {

using services::Extended;
using services::Single;

// One side of a pixel square: start = scale x index + origin, end = scale + start, and middle =
// the sum start + end rounded to an integer, then halved with the quotient truncated toward zero.
struct Span {
    Single start = 0;
    Single end = 0;
    Single middle = 0;
    friend bool operator==(const Span&, const Span&) = default;
};

Span span_of(Single scale, Single index, Single origin);

struct PixelSquare {
    Span x;
    Span y;

    services::Point top_left() const { return {x.start, y.start}; }
    services::Point top_right() const { return {x.end, y.start}; }
    services::Point bottom_left() const { return {x.start, y.end}; }
    services::Point bottom_right() const { return {x.end, y.end}; }
    services::Point top_middle() const { return {x.middle, y.start}; }
    services::Point bottom_middle() const { return {x.middle, y.end}; }
    services::Point left_middle() const { return {x.start, y.middle}; }
    services::Point right_middle() const { return {x.end, y.middle}; }
    services::Point centre() const { return {x.middle, y.middle}; }
};

// The radius of the circle styles: `scale` rounded to an integer, halved toward zero.
Single circle_radius(Single scale);

// A value as it is stored: rounded to single precision.
constexpr Single stored(Extended value) {
    return static_cast<Single>(value);
}

}  // namespace plim::letters
