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

// round_to_integer beyond kLargestRounded and for not a number.
std::int64_t round_far_to_integer(Extended value);

// The nearest integer, ties to even; values beyond kLargestRounded are clamped to it, not a
// number is 0.
inline std::int64_t round_to_integer(Extended value) {
    const auto x = static_cast<long double>(value);
    if (!(std::fabs(x) <= static_cast<long double>(kLargestRounded))) {
        return round_far_to_integer(value);
    }
    // In the default rounding mode: ties to even.
#if defined(__x86_64__)
    // The 80-bit unit's own store as an integer, which the library's llrint makes too, without
    // the call that passes the real through memory.
    std::int64_t rounded = 0;
    asm("fistpll %0" : "=m"(rounded) : "t"(x) : "st");
    return rounded;
#else
    return std::llrint(x);
#endif
}

// The nearest 16-bit integer, or nothing when it does not fit (an "Overflow").
std::optional<std::int16_t> to_int16(Extended value);

// a + b, or nothing when the sum leaves the 16-bit range (an "Overflow").
std::optional<std::int16_t> add_int16(std::int16_t a, std::int16_t b);

// A sign character (a blank for zero and positive values, "-" for negative ones) followed by the
// digits; whole values have no decimal point, others up to seven significant digits.
std::string number_text(Extended value);

}  // namespace plim::services
