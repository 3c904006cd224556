// Holding emulated time to the wall clock: a little run-ahead before sleeping, lateness forgiven
// rather than made up, and the queue that carries tones between threads.

#include <gtest/gtest.h>

#include "hosts/sdl/pacer.h"
#include "hosts/sdl/spsc_ring.h"

namespace plim::sdl {
namespace {

constexpr platform::Nanoseconds kMs = 1'000'000;

TEST(Pacer, LetsTheProgramRunAheadALittleBeforeItWaits) {
    const Pacer pacer({.run_ahead = 4 * kMs, .forgiven_after = 10 * kMs});
    EXPECT_FALSE(pacer.must_wait(100 * kMs, 104 * kMs));
    EXPECT_TRUE(pacer.must_wait(100 * kMs, 104 * kMs + 1));
    EXPECT_EQ(pacer.wall_time_of(104 * kMs), 104 * kMs);
}

TEST(Pacer, ForgivesLatenessBeyondTheLimitInsteadOfCatchingUp) {
    Pacer pacer({.run_ahead = 4 * kMs, .forgiven_after = 10 * kMs});
    // Late by the limit: made up by running on without sleeping.
    EXPECT_FALSE(pacer.forgive_lateness(110 * kMs, 100 * kMs));
    EXPECT_EQ(pacer.lag(), 0);
    // Late by 200 ms, after a stall: from now on the wall clock runs that much behind.
    EXPECT_TRUE(pacer.forgive_lateness(300 * kMs, 100 * kMs));
    EXPECT_EQ(pacer.lag(), 200 * kMs);
    EXPECT_EQ(pacer.reached(300 * kMs), 100 * kMs);
    EXPECT_EQ(pacer.wall_time_of(150 * kMs), 350 * kMs);
    EXPECT_TRUE(pacer.must_wait(300 * kMs, 105 * kMs));
    // Lateness already forgiven is not forgiven twice.
    EXPECT_FALSE(pacer.forgive_lateness(301 * kMs, 100 * kMs));
    EXPECT_EQ(pacer.lag(), 200 * kMs);
}

TEST(SpscRing, KeepsOrderAndRefusesWhenFull) {
    SpscRing<int, 4> ring;
    EXPECT_EQ(ring.front(), nullptr);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_TRUE(ring.push(i));
    }
    EXPECT_FALSE(ring.push(5));
    for (int i = 1; i <= 4; ++i) {
        ASSERT_NE(ring.front(), nullptr);
        EXPECT_EQ(*ring.front(), i);
        ring.pop();
        EXPECT_TRUE(ring.push(10 + i));  // wraps around
    }
    EXPECT_EQ(*ring.front(), 11);
}

}  // namespace
}  // namespace plim::sdl
