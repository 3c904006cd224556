// The whole-second delay, counted against the tick counter.

#include "services/second_delay.h"

#include <gtest/gtest.h>

#include "game_fixture.h"

namespace plim::services {
namespace {

constexpr double kTickSeconds = 65536.0 / 1193182;

struct Waited {
    std::int64_t ticks = 0;  // changes of the tick counter during the wait
    double seconds = 0;
};

// Waits `count` units, starting `offset_ticks` of a tick after a tick boundary.
Waited wait(std::uint16_t count, double offset_ticks) {
    Waited waited;
    testing::run(
        [&](Services& system) {
            auto& machine = system.runtime.machine();
            // The machine starts on a tick boundary; spend the offset with one request's wait.
            system.runtime.wait(
                static_cast<platform::Nanoseconds>(offset_ticks * kTickSeconds * 1e9),
                platform::Wake::AtDeadline);
            const auto ticks = machine.timer.ticks();
            const auto start = machine.timer.now();
            WaitSeconds(system.runtime, count);
            waited.ticks = machine.timer.ticks() - ticks;
            waited.seconds = static_cast<double>(machine.timer.now() - start) / 1e9;
        },
        testing::without_pictures());
    return waited;
}

TEST(WaitSeconds, CountsEighteenTickChangesAUnit) {
    struct Case {
        std::uint16_t count;
        double offset_ticks;
        std::int64_t ticks;
        double least_periods, most_periods;
    };
    const Case cases[] = {
        {0, 0.5, 0, 0, 0.0001 / kTickSeconds},  // returns at once (one request's cost)
        {1, 0.0, 18, 17, 18.01},
        {1, 0.9, 18, 17, 18.01},
        {3, 0.5, 54, 53, 54.01},  // only the very first period is shortened
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("count " + std::to_string(c.count) + ", offset " +
                     std::to_string(c.offset_ticks));
        const Waited waited = wait(c.count, c.offset_ticks);
        EXPECT_EQ(waited.ticks, c.ticks);
        EXPECT_GE(waited.seconds, c.least_periods * kTickSeconds);
        EXPECT_LE(waited.seconds, c.most_periods * kTickSeconds);
    }
}

}  // namespace
}  // namespace plim::services
