#include "hosts/common/shortest_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string_view>

namespace plim::hosts {
namespace {

// A finite, nonzero magnitude as its significant digits d1 d2 ... dn and the decimal exponent of
// d1: the value is d1.d2...dn x 10^exponent.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

float read_back(const char* text, float /*type*/) {
    return std::strtof(text, nullptr);
}
double read_back(const char* text, double /*type*/) {
    return std::strtod(text, nullptr);
}

template <typename Real>
Decimal shortest_decimal(Real magnitude) {
    // "d.ddde+XX" with one digit more each round; the first that reads back is the shortest,
    // and being correctly rounded it is the closest of that length.
    char text[48];
    for (int decimals = 0;; ++decimals) {
        std::snprintf(text, sizeof text, "%.*e", decimals, static_cast<double>(magnitude));
        if (decimals + 1 >= std::numeric_limits<Real>::max_digits10 ||
            read_back(text, magnitude) == magnitude) {
            break;
        }
    }
    const std::string_view written = text;
    const auto e = written.find('e');
    Decimal decimal;
    for (const char ch : written.substr(0, e)) {
        if (ch != '.') {
            decimal.digits += ch;
        }
    }
    decimal.exponent = std::atoi(text + e + 1);
    return decimal;
}

std::string fixed_text(const Decimal& decimal, double magnitude) {
    const int count = static_cast<int>(decimal.digits.size());
    if (decimal.exponent >= count - 1) {
        // A whole number: fixed notation writes all its digits, as many as the shortest ones
        // padded with zeros, but exact.
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", magnitude);
        return whole;
    }
    if (decimal.exponent >= 0) {
        const auto point = static_cast<std::size_t>(decimal.exponent + 1);
        return decimal.digits.substr(0, point) + "." + decimal.digits.substr(point);
    }
    return "0." + std::string(static_cast<std::size_t>(-decimal.exponent - 1), '0') +
           decimal.digits;
}

std::string scientific_text(const Decimal& decimal) {
    std::string text = decimal.digits.substr(0, 1);
    if (decimal.digits.size() > 1) {
        text += "." + decimal.digits.substr(1);
    }
    char exponent[8];
    std::snprintf(exponent, sizeof exponent, "e%+03d", decimal.exponent);
    return text + exponent;
}

template <typename Real>
std::string shortest_text_of(Real value) {
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) {
        return sign + "nan";
    }
    if (std::isinf(value)) {
        return sign + "inf";
    }
    if (value == 0) {
        return sign + "0";
    }
    const Decimal decimal = shortest_decimal(std::fabs(value));
    const std::string fixed = fixed_text(decimal, static_cast<double>(std::fabs(value)));
    const std::string scientific = scientific_text(decimal);
    return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

}  // namespace

std::string shortest_text(float value) {
    return shortest_text_of(value);
}
std::string shortest_text(double value) {
    return shortest_text_of(value);
}

}  // namespace plim::hosts
