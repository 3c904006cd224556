// The speaker tone: its length from the duration, the wait of a tone for the one before it, the
// silencing and empty durations, and the limits of frequency and duration.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "fixture.h"
#include "hosts/common/time_text.h"

namespace plim::services {
namespace {

using platform::Nanoseconds;
using test::Bench;
using test::kRequestCost;

// Exit code of a run that a refused request ended; the range test also uses it to pick the rows
// that must log an error.
constexpr int kFailed = test::kErrorExit;

// One tone event of the trace with its times in nanoseconds; the duration stays text so that its
// spelling can be checked.
struct ToneLine {
    Nanoseconds start = 0;
    int frequency_hz = 0;
    std::string duration;  // as the trace writes it
    Nanoseconds length = 0;
};

// A bad text is reported but does not stop the test, since an ASSERT cannot be used in a function
// that returns a value.
Nanoseconds seconds_text_to_ns(const std::string& text) {
    Nanoseconds ns = 0;
    EXPECT_TRUE(hosts::parse_seconds(text, ns)) << text;
    return ns;
}

std::vector<ToneLine> tones_of(const Bench& bench) {
    std::vector<ToneLine> tones;
    for (auto& line : test::trace_events(bench.trace(), "tone")) {
        tones.push_back({seconds_text_to_ns(line["t"]), std::stoi(line["f"]), line["d"],
                         seconds_text_to_ns(line["len"])});
    }
    return tones;
}

// The length of a number of 1/32 steps of the clock tick (65536 / 1193182 s), to the nanosecond.
Nanoseconds steps_length(std::int64_t steps) {
    // The cast cuts off the fraction, so the added half makes it round to nearest: 33 steps give
    // about 56.64 ms.
    return static_cast<Nanoseconds>(static_cast<long double>(steps) * 2048 * 1e9L / 1193182 + 0.5L);
}

TEST(Tone, LastsRPlusHalfRStepsOfAThirtySecondTick) {
    struct Case {
        double duration_ticks;
        std::int64_t steps;  // R + floor(R / 2), R = 22 x duration rounded
    };
    // The two ties together pin rounding to even: 16.5 going up would give 17 + 8 = 25 steps
    // instead of 24. The last two rows meet at the cap, 65535 + 32767 = 98302, although 22 x 65535
    // is far above it.
    const std::array<Case, 8> cases = {{
        {1, 33},           // R 22: 33/32 tick, about 56.6 ms
        {0.1, 3},          // R 2.2 -> 2
        {0.25, 9},         // R 5.5 -> 6, ties to even
        {0.75, 24},        // R 16.5 -> 16
        {2, 66},           // R 44
        {0.05, 1},         // R 1.1 -> 1: floor(1/2) adds nothing
        {2978.86, 98302},  // R 65534.92 -> 65535
        {65535, 98302},    // R at most 65535
    }};
    for (const auto& c : cases) {
        // A fresh bench for each row, so the trace holds one tone and its start is 0.
        Bench bench;
        ASSERT_EQ(bench.run([&](Services& s) { s.tone.play(440, c.duration_ticks); }), 0);
        const auto tones = tones_of(bench);
        ASSERT_EQ(tones.size(), 1u) << "d = " << c.duration_ticks;
        EXPECT_EQ(tones[0].frequency_hz, 440);
        EXPECT_EQ(tones[0].length, steps_length(c.steps)) << "d = " << c.duration_ticks;
        EXPECT_EQ(tones[0].start, 0);
    }
}

// Checks against a figure in plain nanoseconds, so a mistake in steps_length cannot hide here.
TEST(Tone, OneTickLastsAbout56point6Milliseconds) {
    Bench bench;
    ASSERT_EQ(bench.run([](Services& s) { s.tone.play(1000, 1); }), 0);
    const auto tones = tones_of(bench);
    ASSERT_EQ(tones.size(), 1u);
    EXPECT_NEAR(static_cast<double>(tones[0].length), 56.64e6, 0.01e6);
}

TEST(Tone, RequestReturnsOnceStartedAndTheNextWaitsForTheEnd) {
    std::vector<Nanoseconds> returned;
    Bench bench;
    ASSERT_EQ(bench.run([&](Services& s) {
        s.tone.play(440, 1);
        returned.push_back(s.runtime.now());
        s.tone.play(880, 2);
        returned.push_back(s.runtime.now());
        s.tone.play(660, 0.1);
        returned.push_back(s.runtime.now());
    }),
              0);
    const auto tones = tones_of(bench);
    ASSERT_EQ(tones.size(), 3u);
    const Nanoseconds first_end = steps_length(33);
    // Each length is rounded by itself before adding, as the tones are; rounding 99 steps at once
    // could differ by a nanosecond.
    const Nanoseconds second_end = first_end + steps_length(66);
    EXPECT_EQ(tones[0].start, 0);
    EXPECT_EQ(tones[1].start, first_end);
    EXPECT_EQ(tones[2].start, second_end);
    // Each request returns one request cost after its own tone starts, so it waits for the tone
    // before it but not for its own.
    EXPECT_EQ(returned, (std::vector<Nanoseconds>{kRequestCost, first_end + kRequestCost,
                                                  second_end + kRequestCost}));
}

TEST(Tone, AToneAfterTheLastHasEndedStartsAtOnce) {
    Bench bench;
    ASSERT_EQ(bench.run([&](Services& s) {
        s.tone.play(440, 1);
        // The deadline is a moment on the run's clock, not a span from now: the next tone starts
        // at exactly 500 ms, long after the first ended at about 56.6 ms.
        s.runtime.wait(test::milliseconds(500), platform::Wake::AtDeadline);
        s.tone.play(880, 1);
    }),
              0);
    const auto tones = tones_of(bench);
    ASSERT_EQ(tones.size(), 2u);
    EXPECT_EQ(tones[1].start, test::milliseconds(500));
}

TEST(Tone, ZeroDurationSilencesTheToneInProgressWithoutWaiting) {
    Nanoseconds after_silence = 0;
    Bench bench;
    ASSERT_EQ(bench.run([&](Services& s) {
        // R 2200 gives 3300 steps, about 5.7 s, so a next tone that still waited would start far
        // later than two request costs.
        s.tone.play(440, 100);
        s.tone.play(440, 0);
        after_silence = s.runtime.now();
        s.tone.play(880, 1);  // nothing left to wait for
    }),
              0);
    EXPECT_EQ(after_silence, 2 * kRequestCost);
    const auto tones = tones_of(bench);
    // The silencing request itself leaves no tone in the trace.
    ASSERT_EQ(tones.size(), 2u);
    EXPECT_EQ(tones[1].frequency_hz, 880);
    EXPECT_EQ(tones[1].start, 2 * kRequestCost);
}

TEST(Tone, DurationThatRoundsToNoStepsDoesNothing) {
    Nanoseconds after_empty = 0;
    Bench bench;
    ASSERT_EQ(bench.run([&](Services& s) {
        s.tone.play(440, 1);
        s.tone.play(880, 0.02);  // R 0.44 -> 0: neither waits nor cuts the first tone
        after_empty = s.runtime.now();
        s.tone.play(660, 1);
    }),
              0);
    EXPECT_EQ(after_empty, 2 * kRequestCost);
    const auto tones = tones_of(bench);
    ASSERT_EQ(tones.size(), 2u);
    EXPECT_EQ(tones[1].frequency_hz, 660);
    EXPECT_EQ(tones[1].start, steps_length(33)) << "the first tone still plays to its end";
}

TEST(Tone, FrequencyOrDurationOutOfRangeIsAnIllegalFunctionCall) {
    struct Case {
        int frequency_hz;
        double duration_ticks;
        int exit_code;
    };
    // The limits are 37 to 32767 Hz and 0 to 65535 ticks, both ends included. The duration is
    // judged before any fraction is dropped: otherwise -0.5 would pass as a silencing 0 and
    // 65535.5 as 65535.
    const std::array<Case, 9> cases = {{
        {37, 1, 0},
        {32767, 1, 0},
        {36, 1, kFailed},
        {32768, 1, kFailed},
        {0, 1, kFailed},
        {440, -0.5, kFailed},
        {440, 65535, 0},
        {440, 65535.5, kFailed},
        {440, 65536, kFailed},
    }};
    for (const auto& c : cases) {
        Bench bench;
        EXPECT_EQ(bench.run([&](Services& s) { s.tone.play(c.frequency_hz, c.duration_ticks); }),
                  c.exit_code)
            << "f = " << c.frequency_hz << ", d = " << c.duration_ticks;
        // A refused request logs exactly one error and sounds nothing.
        if (c.exit_code == kFailed) {
            const auto errors = bench.events_of<platform::ErrorEvent>();
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0].message, "Illegal function call");
            EXPECT_TRUE(tones_of(bench).empty());
        }
    }
}

TEST(Tone, TraceShowsTheDurationAsRequested) {
    Bench bench;
    ASSERT_EQ(bench.run([](Services& s) {
        s.tone.play(440, 0.1);
        // Widened to double, 1.7f is about 1.70000005, yet the trace must show the short form 1.7.
        s.tone.play(440, static_cast<double>(1.7f));  // a single, as the game passes it
    }),
              0);
    const auto tones = tones_of(bench);
    ASSERT_EQ(tones.size(), 2u);
    EXPECT_EQ(tones[0].duration, "0.1");
    EXPECT_EQ(tones[1].duration, "1.7");
}

}  // namespace
}  // namespace plim::services
