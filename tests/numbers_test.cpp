/*
 * Checks number formatting, rounding to integers, floor and trunc on Extended values, and 16-bit
 * arithmetic that gives no value on overflow. Most expectations are fixed literals; the
 * whole-number operations are compared with the C library's results over a table of awkward
 * values, with not-a-number checked apart.
 */
#include "services/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace plim::services {
namespace {

// The first place holds a minus or, for zero and above, a space. A whole float prints without a
// point, and 0.5 without the zero before it.
TEST(NumberText, SignThenDigits) {
    EXPECT_EQ(number_text(0), " 0");
    EXPECT_EQ(number_text(150), " 150");
    EXPECT_EQ(number_text(-7), "-7");
    EXPECT_EQ(number_text(4.0f), " 4");
    EXPECT_EQ(number_text(0.5f), " .5");
}

// 1.5 and 2.5 both give 2, the even neighbour; 2.5000001 is past the tie and gives 3.
TEST(Rounding, TiesGoToEven) {
    EXPECT_EQ(round_to_integer(0.5L), 0);
    EXPECT_EQ(round_to_integer(1.5L), 2);
    EXPECT_EQ(round_to_integer(2.5L), 2);
    EXPECT_EQ(round_to_integer(-2.5L), -2);
    EXPECT_EQ(round_to_integer(2.5000001L), 3);
}

// The whole-number operations against the C library's over values where they are easy to get
// wrong: both signs of zero, halves, just off whole numbers, the smallest and largest magnitudes,
// not-a-number and the infinities.
TEST(WholeNumbers, AsTheLibraryComputesThem) {
    // The smallest magnitude still counts as a fraction: floor of -tiny is -1, while its trunc is
    // negative zero.
    const long double tiny = std::numeric_limits<long double>::denorm_min();
    const long double infinity = std::numeric_limits<long double>::infinity();
    const long double values[] = {0.0L,
                                  -0.0L,
                                  tiny,
                                  -tiny,
                                  0.25L,
                                  -0.25L,
                                  0.5L,
                                  -0.5L,
                                  0.75L,
                                  -0.75L,
                                  1.0L,
                                  -1.0L,
                                  1.5L,
                                  -1.5L,
                                  2.5L,
                                  -2.5L,
                                  std::nextafter(3.0L, 0.0L),
                                  -std::nextafter(3.0L, 0.0L),
                                  std::nextafter(3.0L, 4.0L),
                                  -std::nextafter(3.0L, 4.0L),
                                  319.5L,
                                  440.0L / 3,
                                  -86399.99L,
                                  0x1p62L - 1.5L,
                                  0x1p62L - 0.5L,
                                  -(0x1p62L - 0.5L),
                                  std::nextafter(0x1p62L, 0.0L),
                                  0x1p62L,
                                  -0x1p62L,
                                  0x1p62L + 1.5L,
                                  0x1p63L + 0.5L,
                                  -0x1p63L,
                                  0x1p64L,
                                  1e300L,
                                  -1e300L,
                                  infinity,
                                  -infinity};
    for (const long double x : values) {
        const auto floor_of = static_cast<long double>(floor(Extended{x}));
        const auto trunc_of = static_cast<long double>(trunc(Extended{x}));
        EXPECT_EQ(floor_of, std::floor(x)) << x;
        // Zero and negative zero compare equal, so the sign needs its own check: trunc of -0.25
        // must be -0.0.
        EXPECT_EQ(std::signbit(floor_of), std::signbit(std::floor(x))) << x;
        EXPECT_EQ(trunc_of, std::trunc(x)) << x;
        EXPECT_EQ(std::signbit(trunc_of), std::signbit(std::trunc(x))) << x;
        // Limited before the library call, because llrintl has no specified result for values
        // outside its return type, the infinities among them. Within the limit it follows the
        // current rounding mode, by default ties to even.
        const std::int64_t rounded =
            x > kLargestRounded ? kLargestRounded
                                : (x < -kLargestRounded ? -kLargestRounded : std::llrintl(x));
        EXPECT_EQ(round_to_integer(x), rounded) << x;
    }
    // Not in the table, since it equals nothing, itself included, and would pass both limit
    // comparisons into llrintl.
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    EXPECT_TRUE(std::isnan(static_cast<long double>(floor(Extended{nan}))));
    EXPECT_TRUE(std::isnan(static_cast<long double>(trunc(Extended{nan}))));
    EXPECT_EQ(round_to_integer(nan), 0);
}

TEST(Int16Arithmetic, OverflowIsNoValue) {
    EXPECT_EQ(add_int16(32760, 7), std::optional<std::int16_t>(32767));
    EXPECT_EQ(add_int16(32760, 10), std::nullopt);
    EXPECT_EQ(add_int16(-32768, -1), std::nullopt);
    EXPECT_EQ(to_int16(32767.5L), std::nullopt);
    EXPECT_EQ(to_int16(-32768.4L), std::optional<std::int16_t>(-32768));
}

}  // namespace
}  // namespace plim::services
