// The clock (seconds since midnight in steps of a tick, back to 0 at midnight) and the random
// numbers (the sequence from the start value and after a seed).

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "fixture.h"

namespace plim::services {
namespace {

using test::Bench;
using test::BenchSetup;

// Widening `hours` first makes the whole sum 64-bit. For 8:30:15.55 it gives ((8 * 60 + 30) * 60 +
// 15) * 100 + 55 = 3061555.
constexpr std::int64_t hundredths(int hours, int minutes, int seconds, int hundredths) {
    return ((std::int64_t{hours} * 60 + minutes) * 60 + seconds) * 100 + hundredths;
}

// About 0.0549 s, so a second holds about 18.2 ticks.
constexpr double kTickSeconds = 65536.0 / 1193182.0;

BenchSetup starting_at(std::int64_t time_of_day_hundredths) {
    BenchSetup setup;
    setup.machine.time_of_day_hundredths = time_of_day_hundredths;
    return setup;
}

// The clock readings of a program that does nothing but read the clock for `seconds`.
std::vector<Single> readings(std::int64_t start_hundredths, double seconds) {
    // The loop ends only because time moves on while the program reads the clock. The result of
    // run() is not checked here, so callers first assert that the list is not empty.
    std::vector<Single> values;
    Bench bench(starting_at(start_hundredths));
    bench.run([&](Services& s) {
        const auto end = static_cast<platform::Nanoseconds>(seconds * 1e9);
        while (s.runtime.now() < end) {
            values.push_back(s.clock.seconds_since_midnight());
        }
    });
    return values;
}

TEST(Clock, FirstReadingIsTheStartTime) {
    const std::array<std::int64_t, 5> starts = {
        hundredths(0, 0, 0, 0), hundredths(12, 0, 0, 0), hundredths(8, 30, 15, 55),
        hundredths(23, 59, 59, 0), hundredths(23, 59, 59, 90)};
    for (const auto start : starts) {
        const auto values = readings(start, 0.0001);
        ASSERT_FALSE(values.empty());
        // The lower bound is compared as a Single because the reading is one. 86399.9, for
        // example, rounds to 86399.8984375, which is below the double and would fail against it.
        // The upper bound can stay a double.
        const double given = static_cast<double>(start) / 100;
        // On the first tick that shows the time: at most a tick later, never earlier.
        EXPECT_GE(values[0], static_cast<Single>(given)) << "start " << given;
        EXPECT_LT(values[0], given + kTickSeconds) << "start " << given;
    }
}

TEST(Clock, ReadingIsHundredthsOverAHundredAsASingle) {
    const auto values = readings(hundredths(12, 0, 0, 0), 0.0001);
    ASSERT_FALSE(values.empty());
    // 43200 fits a Single exactly, so equality can be asked for here, without the tick of leeway
    // that the test above gives.
    EXPECT_EQ(values[0], static_cast<Single>(4320000.0L / 100));
}

TEST(Clock, StepsOnceATick) {
    const auto values = readings(hundredths(10, 0, 0, 0), 2.0);
    std::vector<long> steps;  // in hundredths
    for (std::size_t i = 1; i < values.size(); ++i) {
        ASSERT_GE(values[i], values[i - 1]);
        if (values[i] != values[i - 1]) {
            // Each reading is rounded to whole hundredths before subtracting. Near 36000 a Single
            // moves in steps of 1/256 s, about 0.4 hundredths, so a raw difference would not be
            // whole.
            steps.push_back(std::lround(values[i] * 100.0) - std::lround(values[i - 1] * 100.0));
        }
    }
    // 2 s hold 36 or 37 tick starts; each step is 5 or 6 hundredths (5.49 on average).
    EXPECT_GE(steps.size(), 36u);
    EXPECT_LE(steps.size(), 37u);
    for (const long step : steps) {
        EXPECT_TRUE(step == 5 || step == 6) << step;
    }
}

TEST(Clock, GoesBackToZeroAtMidnight) {
    struct Case {
        std::int64_t start;
        double run_seconds;
    };
    // Each run ends 0.2 to 0.4 s after midnight: 23:59:59.90 plus 0.5 s, for example, ends at 0.4
    // s. That leaves room for one wrap only and keeps the last reading under 0.5.
    const std::array<Case, 3> cases = {{
        {hundredths(23, 59, 59, 90), 0.5},
        {hundredths(23, 59, 59, 50), 0.8},
        {hundredths(23, 59, 58, 0), 2.2},
    }};
    for (const auto& c : cases) {
        const auto values = readings(c.start, c.run_seconds);
        ASSERT_FALSE(values.empty());
        // Start values stay below 2^24, so the cast to Single is exact and the division by 100 is
        // the only rounding.
        EXPECT_GE(values.front(), static_cast<Single>(c.start) / 100) << "start " << c.start;
        std::size_t wraps = 0;
        for (std::size_t i = 1; i < values.size(); ++i) {
            if (values[i] < values[i - 1]) {
                ++wraps;
                EXPECT_GT(values[i - 1], 86399.8f) << "the last reading of the day";
                EXPECT_EQ(values[i], 0.0f) << "the first reading of the new day";
            }
        }
        EXPECT_EQ(wraps, 1u) << "start " << c.start;
        EXPECT_LT(values.back(), 0.5f);
    }
}

TEST(Clock, TickCounterAndWaitsRunOnAcrossMidnight) {
    // Midnight is 0.1 s away, less than two ticks, so most of the 18-tick wait falls in the new
    // day.
    Bench bench(starting_at(hundredths(23, 59, 59, 90)));
    std::int64_t ticks_before = 0;
    std::int64_t ticks_after = 0;
    ASSERT_EQ(bench.run([&](Services& s) {
        ticks_before = bench.machine.timer.ticks();
        s.keyboard.wait_for_key(1);  // 18 ticks, across midnight
        ticks_after = bench.machine.timer.ticks();
    }),
              0);
    // The running counter must not drop at midnight, or this difference would be wrong. The count
    // since midnight does restart and stands at about 16 here.
    EXPECT_EQ(ticks_after - ticks_before, 18);
    EXPECT_LT(bench.machine.timer.ticks_since_midnight(), 18);
}

// Random numbers.

TEST(RandomNumbers, SequenceFromTheStartValue) {
    std::vector<Single> values;
    Bench bench;
    ASSERT_EQ(bench.run([&](Services& s) {
        for (int i = 0; i < 3; ++i) {
            values.push_back(s.random.next());
        }
    }),
              0);
    ASSERT_EQ(values.size(), 3u);
    // The expected decimals are rounded to seven places, which can be off by up to 5e-8. The first
    // is 0xB49EC3 / 2^24, that is 11837123 / 16777216.
    EXPECT_NEAR(values[0], 0.7055475, 5e-8);
    EXPECT_NEAR(values[1], 0.533424, 5e-8);
    EXPECT_NEAR(values[2], 0.5795186, 5e-8);
}

TEST(RandomNumbers, StaysInTheUnitIntervalInSteps) {
    Bench bench;
    ASSERT_EQ(bench.run([&](Services& s) {
        for (int i = 0; i < 5000; ++i) {
            const Single r = s.random.next();
            ASSERT_GE(r, 0.0f);
            ASSERT_LT(r, 1.0f);
            // Multiplying by 2^24 only changes the exponent of a Single, so the product is exact
            // and floor() tells whether the value is a whole number of steps.
            ASSERT_EQ(r * 16777216.0f, std::floor(r * 16777216.0f)) << "a 24-bit fraction";
        }
    }),
              0);
}

TEST(RandomNumbers, SeedSetsTheUpperSixteenBitsAndKeepsTheLowEight) {
    struct Case {
        double seed;
        // For 43200.0 the words are 0x40E5 and 0x1800, whose XOR is 0x58E5. With the low byte 0xC3
        // kept from the draw before, the state becomes 0x58E5C3. A seed of 0.0 clears the upper
        // bits only and leaves 0x0000C3.
        std::uint32_t upper;  // the XOR of the double's two most significant 16-bit words
    };
    const std::array<Case, 4> cases = {{
        {43200.0, 0x58E5},  // 0x40E5'1800'...
        {-1.5, 0xBFF8},     // 0xBFF8'0000'...
        {0.1, 0xA620},      // 0x3FB9'9999'...
        {0.0, 0x0000},
    }};
    for (const auto& c : cases) {
        std::uint32_t state = 0;
        Bench bench;
        ASSERT_EQ(bench.run([&](Services& s) {
            (void)s.random.next();  // the state is now 0xB49EC3
            s.random.seed(c.seed);
            state = s.random.state();
        }),
                  0);
        EXPECT_EQ(state, (c.upper << 8) | 0xC3) << "seed " << c.seed;
    }
}

TEST(RandomNumbers, SequenceAfterASeed) {
    std::vector<Single> values;
    Bench bench;
    ASSERT_EQ(bench.run([&](Services& s) {
        (void)s.random.next();
        s.random.seed(43200.0);  // state 0x58E5C3
        for (int i = 0; i < 3; ++i) {
            values.push_back(s.random.next());
        }
    }),
              0);
    // Written as whole numbers over 2^24, the expected values are exact Singles, so the vectors
    // can be compared for equality.
    EXPECT_EQ(values, (std::vector<Single>{7846266 / 16777216.0f, 3332693 / 16777216.0f,
                                           2794436 / 16777216.0f}));
    // Seeding leaves one event that carries the number as given, not the state made from it. The
    // draws before and after add none of this kind.
    const auto seeds = bench.events_of<platform::SeedEvent>();
    ASSERT_EQ(seeds.size(), 1u);
    EXPECT_EQ(seeds[0].value, 43200.0);
}

}  // namespace
}  // namespace plim::services
