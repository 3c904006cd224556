/*
 * Turns extended-precision values into clamped integers, 16-bit integers or printed text; to_int16
 * and add_int16 both lean on round_to_integer, so they share its ties-to-even rule.
 */
#include "services/numbers.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace plim::services {

std::int64_t round_far_to_integer(Extended value) {
    if (std::isnan(static_cast<long double>(value))) {
        return 0;
    }
    // Infinities arrive here too and take the limit of their sign.
    return value > 0 ? kLargestRounded : -kLargestRounded;
}

std::optional<std::int16_t> to_int16(Extended value) {
    const std::int64_t rounded = round_to_integer(value);
    // The range is tested after rounding: 32767.5 ties to 32768 and gives nothing, while -32768.5
    // ties to -32768 and fits.
    if (rounded < std::numeric_limits<std::int16_t>::min() ||
        rounded > std::numeric_limits<std::int16_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int16_t>(rounded);
}

std::optional<std::int16_t> add_int16(std::int16_t a, std::int16_t b) {
    return to_int16(static_cast<Extended>(a) + b);
}

std::string number_text(Extended value) {
    const std::string sign = value < 0 ? "-" : " ";
    const Extended magnitude = fabs(value);
    // Larger whole values take the seven-digit form below: 1e15 prints as " 1E+15".
    if (magnitude == floor(magnitude) && magnitude < 1e15L) {
        return sign + std::to_string(static_cast<long long>(static_cast<long double>(magnitude)));
    }
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.7LG", static_cast<long double>(magnitude));
    std::string text = digits;
    if (text.starts_with("0.")) {
        text.erase(0, 1);  // ".5", as the run-time writes fractions
    }
    return sign + text;
}

}  // namespace plim::services
