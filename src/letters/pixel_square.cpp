/*
 * Computes the sides of pixel squares and the circle radius, rounding each stored result to
 * single.
 */
#include "letters/pixel_square.h"

namespace plim::letters {

Span span_of(Single scale, Single index, Single origin) {
    const Single start = stored(static_cast<Extended>(scale) * index + origin);
    const Single end = stored(static_cast<Extended>(scale) + start);
    // From 3 to 6 the sum is 9, so the middle is 4.
    const Single middle =
        stored(services::round_to_integer(static_cast<Extended>(start) + end) / 2);
    return {start, end, middle};
}

Single circle_radius(Single scale) {
    return stored(services::round_to_integer(scale) / 2);
}

}  // namespace plim::letters
