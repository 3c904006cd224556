/*
 * Converts between text and two integer measures, hundredths since midnight and nanoseconds since
 * the start. The parsers check the shape of the text before they calculate and refuse it whole
 * instead of reading a valid beginning. The writers check nothing and count on values that are not
 * negative.
 */
#include "hosts/common/time_text.h"

#include <charconv>
#include <cstdio>

namespace plim::hosts {
namespace {

// The bound high is inclusive. Length, end and range are all tested because from_chars alone would
// take "7", "5:" or "-5".
std::optional<int> two_digits(std::string_view text, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.size() != 2 || error != std::errc{} || end != text.data() + text.size() || value < 0 ||
        value > high) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<std::int64_t> parse_clock(std::string_view text) {
    // The length comes first because the separators below are read by fixed index; 8 is the form
    // without hundredths, 11 the one with them.
    if (text.size() != 8 && text.size() != 11) {
        return std::nullopt;
    }
    if (text[2] != ':' || text[5] != ':' || (text.size() == 11 && text[8] != '.')) {
        return std::nullopt;
    }
    const auto hours = two_digits(text.substr(0, 2), 23);
    const auto minutes = two_digits(text.substr(3, 2), 59);
    const auto seconds = two_digits(text.substr(6, 2), 59);
    const auto hundredths = text.size() == 11 ? two_digits(text.substr(9, 2), 99) : 0;
    if (!hours || !minutes || !seconds || !hundredths) {
        return std::nullopt;
    }
    // "01:02:03.04" gives 1 * 60 + 2 = 62 minutes, 62 * 60 + 3 = 3723 seconds and 372304
    // hundredths.
    return ((std::int64_t{*hours} * 60 + *minutes) * 60 + *seconds) * 100 + *hundredths;
}

// Hours do not wrap at midnight: 8640000 becomes "24:00:00.00", which parse_clock refuses.
std::string clock_text(std::int64_t hundredths) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%02d", static_cast<int>(hundredths / 360000),
                  static_cast<int>(hundredths / 6000 % 60), static_cast<int>(hundredths / 100 % 60),
                  static_cast<int>(hundredths % 100));
    return text;
}

// Writes out only on success. Digits are needed on both sides of a dot, so "12." and ".5" fail.
bool parse_seconds(std::string_view text, platform::Nanoseconds& out) {
    const auto dot = text.find('.');
    const std::string_view whole = text.substr(0, dot);
    const std::string_view fraction = dot == std::string_view::npos ? "" : text.substr(dot + 1);
    if (whole.empty() || whole.size() > 9 || fraction.size() > 9 ||
        (dot != std::string_view::npos && fraction.empty())) {
        return false;
    }
    for (const char ch : text.substr(0, dot)) {
        if (ch < '0' || ch > '9') {
            return false;
        }
    }
    for (const char ch : fraction) {
        if (ch < '0' || ch > '9') {
            return false;
        }
    }
    platform::Nanoseconds value = 0;
    for (const char ch : whole) {
        value = value * 10 + (ch - '0');
    }
    platform::Nanoseconds fraction_ns = 0;
    // Each digit is worth a tenth of the one before: "0.25" adds 2 * 100000000 and 5 * 10000000.
    platform::Nanoseconds place = platform::kNanosecondsPerSecond;
    for (const char ch : fraction) {
        place /= 10;
        fraction_ns += (ch - '0') * place;
    }
    out = value * platform::kNanosecondsPerSecond + fraction_ns;
    return true;
}

std::string seconds_text(platform::Nanoseconds t) {
    char text[32];
    // The zero padding keeps the place value: 50000000 ns must end in ".050000000".
    std::snprintf(text, sizeof text, "%lld.%09lld", static_cast<long long>(t / 1'000'000'000),
                  static_cast<long long>(t % 1'000'000'000));
    return text;
}

}  // namespace plim::hosts
