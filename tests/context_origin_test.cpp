// Where the page's speaker puts the timeline's start on its audio context's clock, from the
// timeline's start on the page's wall clock and the readings of how far the context's is ahead.

#include "hosts/sound/context_origin.h"

#include <gtest/gtest.h>

#include <optional>

namespace plim::sound {
namespace {

TEST(ContextOrigin, IsKnownOnceTheStartAndAReadingAreEitherWayRound) {
    ContextOrigin start_first;
    start_first.start_at(2000);
    EXPECT_FALSE(start_first.frame());
    start_first.clock_read(-1.5);
    EXPECT_EQ(start_first.frame(), 24'000);

    ContextOrigin reading_first;
    reading_first.clock_read(-1.5);
    EXPECT_FALSE(reading_first.frame());
    reading_first.start_at(2000);
    EXPECT_EQ(reading_first.frame(), 24'000);
}

TEST(ContextOrigin, MovesOnlyForAReadingFurtherOffThanTheSlack) {
    struct Case {
        double ahead_s;
        std::int64_t frame;  // then
    };
    // From 24 000: 4 ms is 192 frames.
    const Case readings[] = {
        {-1.5 + 0.003, 24'000},   // within the slack: the readings' own spread
        {-1.5 - 0.004, 24'000},   // 192 frames off, still within
        {-1.5 + 0.0041, 24'197},  // beyond: the device's clock strayed
        {-1.5 + 0.006, 24'197},   // within the slack of the new start
        {-1.5 - 0.010, 23'520},
    };
    ContextOrigin origin;
    origin.start_at(2000);
    origin.clock_read(-1.5);
    for (const Case& reading : readings) {
        origin.clock_read(reading.ahead_s);
        EXPECT_EQ(origin.frame(), reading.frame) << "ahead " << reading.ahead_s << " s";
    }
}

}  // namespace
}  // namespace plim::sound
