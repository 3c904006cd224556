/*
 * Checks how numbers become text with a place kept for the sign, how ties round, and that 16-bit
 * results out of range come back empty instead of wrapping.
 */
#include "services/numbers.h"

#include <gtest/gtest.h>

namespace plim::services {
namespace {

TEST(NumberText, SignThenDigits) {
    EXPECT_EQ(number_text(0), " 0");
    EXPECT_EQ(number_text(150), " 150");
    EXPECT_EQ(number_text(-7), "-7");
    EXPECT_EQ(number_text(4.0f), " 4");
    EXPECT_EQ(number_text(0.5f), " .5");
}

TEST(Rounding, TiesGoToEven) {
    EXPECT_EQ(round_to_integer(0.5L), 0);
    EXPECT_EQ(round_to_integer(1.5L), 2);
    EXPECT_EQ(round_to_integer(2.5L), 2);
    EXPECT_EQ(round_to_integer(-2.5L), -2);
    EXPECT_EQ(round_to_integer(2.5000001L), 3);
}

TEST(Int16Arithmetic, OverflowIsNoValue) {
    EXPECT_EQ(add_int16(32760, 7), std::optional<std::int16_t>(32767));
    EXPECT_EQ(add_int16(32760, 10), std::nullopt);
    EXPECT_EQ(add_int16(-32768, -1), std::nullopt);
    // Rounding comes before the range check: this tie goes to the even 32768, just too large,
    // while -32768.4 rounds back into range.
    EXPECT_EQ(to_int16(32767.5L), std::nullopt);
    EXPECT_EQ(to_int16(-32768.4L), std::optional<std::int16_t>(-32768));
}

}  // namespace
}  // namespace plim::services
