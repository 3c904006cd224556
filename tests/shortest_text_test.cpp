// The trace's numbers: the shortest text that reads back, written as std::to_chars writes it,
// which this test takes as the reference (the C++ library of the WebAssembly build lacks it).

#include "hosts/common/shortest_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

using plim::hosts::shortest_text;

template <typename Real>
std::string reference(Real value) {
    // 64 bytes leave room to spare: a double's longest shortest form, such as
    // -2.2250738585072014e-308, takes 24 characters.
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    // std::to_chars writes no terminating zero, so the string has to end at result.ptr, one past
    // the last character written.
    return std::string(text, result.ptr);
}

// std::to_chars picks the shorter of the two notations and fixed on a tie: 43200 stays "43200"
// because "4.32e+04" is longer, while 100000 becomes "1e+05". The texts are compared, not the
// values, so 0 and -0.0 count as different.
TEST(ShortestText, WritesTheTraceValuesAsToChars) {
    // Seeds (clock readings), tone lengths in ticks, and the edges where fixed and scientific
    // notation trade places.
    const double doubles[] = {0,
                              -0.0,
                              1,
                              43200,
                              86399.99,
                              0.1,
                              1e-5,
                              1e-4,
                              123456789,
                              1e15,
                              1e16,
                              1e21,
                              1e22,
                              100000,
                              1234567,
                              5e-324,
                              1.7976931348623157e308,
                              0.30000000000000004,
                              -2.5,
                              12345678901234567890.0};
    for (const double value : doubles) {
        EXPECT_EQ(shortest_text(value), reference(value)) << reference(value);
    }
    const float singles[] = {0.1F, 2,       5,       1e-3F,  86399.99F, 100000,   1e7F,
                             1e8F, 1.5e-7F, 3.4e38F, 1e-45F, -0.0F,     16777216, 0.333333343F};
    for (const float value : singles) {
        EXPECT_EQ(shortest_text(value), reference(value)) << reference(value);
    }
}

TEST(ShortestText, AgreesWithToCharsOnRandomBitPatterns) {
    // The fixed seed gives the same patterns on every run, so a failure can be repeated.
    std::mt19937_64 bits(20240611);
    int differences = 0;
    // Ends early once five differences are reported, so that a broken writer does not flood the
    // output.
    for (int i = 0; i < 100000 && differences < 5; ++i) {
        const std::uint64_t pattern = bits();
        double as_double = 0;
        // Random bits rather than random values spread the samples over all exponents, tiny and
        // huge numbers included.
        std::memcpy(&as_double, &pattern, sizeof as_double);
        float as_single = 0;
        const auto low = static_cast<std::uint32_t>(pattern);
        std::memcpy(&as_single, &low, sizeof as_single);
        // Infinities and NaNs are passed over: about one double pattern in 2048 and one float
        // pattern in 256.
        if (std::isfinite(as_double) && shortest_text(as_double) != reference(as_double)) {
            ADD_FAILURE() << reference(as_double) << " written " << shortest_text(as_double);
            ++differences;
        }
        if (std::isfinite(as_single) && shortest_text(as_single) != reference(as_single)) {
            ADD_FAILURE() << reference(as_single) << " written " << shortest_text(as_single);
            ++differences;
        }
    }
}

}  // namespace
