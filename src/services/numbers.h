#pragma once
// The numbers of the run-time: single-precision storage, extended-precision arithmetic, rounding
// to the nearest integer with ties to even, and the number text of PRINT-style output.

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "services/extended.h"

namespace plim::services {

using Single = float;

// Values beyond it either way are rounded to it.
inline constexpr std::int64_t kLargestRounded = std::numeric_limits<std::int64_t>::max() / 2;

// round_to_integer by the C library, for any value; its way where the shift does not apply.
std::int64_t round_by_library(Extended value);

// The nearest integer, ties to even; values beyond kLargestRounded are clamped to it, not a
// number is 0.
inline std::int64_t round_to_integer(Extended value) {
    static_assert(static_cast<long double>(kLargestRounded) < kWholeShiftLimit);
    const auto x = static_cast<long double>(value);
    return kWholeByShift && std::fabs(x) <= static_cast<long double>(kLargestRounded)
               ? nearest_integer(x)
               : round_by_library(value);
}

// The nearest 16-bit integer, or nothing when it does not fit (an "Overflow").
std::optional<std::int16_t> to_int16(Extended value);

// a + b, or nothing when the sum leaves the 16-bit range (an "Overflow").
std::optional<std::int16_t> add_int16(std::int16_t a, std::int16_t b);

// A sign character (a blank for zero and positive values, "-" for negative ones) followed by the
// digits; whole values have no decimal point, others up to seven significant digits.
std::string number_text(Extended value);

}  // namespace plim::services
