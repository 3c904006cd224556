// The speaker's timeline played at the pace of an audio device: a simulated device takes its
// buffers at the moments of its own clock (slow to start, drifting, jittery, stalled), a
// simulated program queues the tones a little before they are due (or late), and what comes out
// is measured as a recording would be: every tone there at its frequency and length, back-to-back
// runs without a gap, and each tone's first sample handed over a steady delay after it was due.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <vector>

#include "hosts/sound/audio_clock.h"
#include "hosts/sound/audio_format.h"
#include "hosts/sound/audio_playback.h"
#include "hosts/sound/band_limited_square.h"
#include "recorded_sound.h"

namespace plim::sound {
namespace {

using Clock = SpeakerPlayback::Clock;
using testing::loud_stretch;

constexpr float kLevel = 0.25f;
constexpr double kBufferS = static_cast<double>(kBufferFrames) / kSampleRateHz;
constexpr double kDelayMs = 1e3 * static_cast<double>(kPlaybackDelayFrames) / kSampleRateHz;
// The delay of a tone's first sample: the playback's, and the oscillator's own.
constexpr double kHeardDelayMs =
    kDelayMs + 1e3 * BandLimitedSquare::kStepHalfWidth / static_cast<double>(kSampleRateHz);
constexpr double kTwoTicksS = 0.11328364;
constexpr double kTickS = 0.05664182;
constexpr double kTenthTickS = 0.005149256;

Clock::duration duration_of(double s) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
}

// A tone as the program asks for it, from `start_s` of emulated time (0 when the device started).
struct Tone {
    double start_s = 0;
    int frequency_hz = 0;
    double length_s = 0;
    // When above 0, the tone is queued this long after the buffer holding its start was taken.
    double queued_late_s = 0;

    std::int64_t start_frame() const { return frame_at(std::llround(start_s * 1e9)); }
    std::int64_t end_frame() const { return frame_at(std::llround((start_s + length_s) * 1e9)); }
    double end_s() const { return start_s + length_s; }
};

// Back-to-back tones from `start_s`, each `length_s` long.
void add_run(std::vector<Tone>& tones, double start_s, double length_s,
             const std::vector<int>& frequencies) {
    for (const int frequency : frequencies) {
        tones.push_back({start_s, frequency, length_s});
        start_s += length_s;
    }
}

// The opening's 21 tones: the title's eleven back-to-back, four apart, six back-to-back.
std::vector<Tone> opening() {
    std::vector<Tone> tones;
    add_run(tones, 0.1243, kTwoTicksS, {100, 200, 300, 400, 500, 600, 700, 900, 1000, 1100, 1200});
    for (int i = 0; i < 4; ++i) {
        tones.push_back({2.291541447 + 0.98 * i, 380 + 30 * i, 0.2832091});
    }
    add_run(tones, 6.20667033, kTwoTicksS, {1000, 1100, 1000, 1100, 1000, 1100});
    return tones;
}

// A hit's sweep: seventeen rising tones and the tick after them, back to back.
void add_hit(std::vector<Tone>& tones, double start_s) {
    std::vector<int> sweep;
    for (int i = 0; i < 17; ++i) {
        sweep.push_back(1000 + 30 * i);
    }
    sweep.push_back(70);
    add_run(tones, start_s, kTenthTickS, sweep);
}

// The opening, then `play_s` of play: a pop-up tick every half second, a hit every two seconds,
// and now and then the six tones of a new round.
std::vector<Tone> game(double play_s) {
    auto tones = opening();
    for (double t = 7.7; t < 7.7 + play_s; t += 0.5) {
        const int half_seconds = static_cast<int>(std::lround((t - 7.7) * 2));
        tones.push_back({t, 70, kTenthTickS});
        if (half_seconds % 4 == 1) {
            add_hit(tones, t + 0.1);
        } else if (half_seconds % 14 == 7) {
            add_run(tones, t + 0.1, kTickS, {260, 280, 320, 330, 340, 370});
        }
    }
    return tones;
}

// When the device takes its buffers.
struct Device {
    const char* name = "";
    double first_buffer_s = 0;          // the first, from the moment it was opened
    int buffers_at_once = 1;            // taken then without a wait, filling its own buffer
    double running_after_s = kBufferS;  // from those to the first buffer of its running clock
    double rate = 1;                    // its clock against the wall clock
    double jitter_s = 0;                // each buffer taken up to this much late
    double stall_at_s = -1;             // from the start of its running clock
    double stall_s = 0;
};

void PrintTo(const Device& device, std::ostream* out) {
    *out << device.name;
}

// A tone's first sample in what the device took.
struct HeardStart {
    std::size_t sample = 0;
    std::int64_t start_frame = 0;
    int frequency_hz = 0;
    double delay_ms = 0;  // from the moment it was due to the moment it was handed over
};

// The device playing `tones` as the program queues them, `ahead_s` before they are due, for
// `running_s` of its running clock.
struct Session {
    Session(const Device& device, std::vector<Tone> program, double running_s,
            double ahead_s = 0.005)
        : tones(std::move(program)) {
        SpeakerPlayback playback({kLevel, false});
        auto queue = std::make_unique<ToneQueue>();
        const Clock::time_point opened = Clock::time_point() + std::chrono::hours(1);
        std::mt19937 random(7);
        std::uniform_real_distribution<double> late(0, device.jitter_s);
        std::vector<Clock::time_point> taken(static_cast<std::size_t>(device.buffers_at_once),
                                             opened + duration_of(device.first_buffer_s));
        const auto running = taken.back() + duration_of(device.running_after_s);
        for (int i = 0; i * kBufferS < running_s; ++i) {
            double at = i * kBufferS / device.rate + late(random);
            if (device.stall_at_s >= 0 && i * kBufferS >= device.stall_at_s) {
                at += device.stall_s;
            }
            taken.push_back(running + duration_of(at));
        }
        // When each tone is queued, after the device started: in order, as the program runs.
        std::vector<double> queued_s;
        for (const Tone& tone : tones) {
            double at = tone.queued_late_s > 0 ? tone.start_s + kDelayMs / 1e3 + tone.queued_late_s
                                               : tone.start_s - ahead_s;
            if (device.stall_at_s >= 0 && tone.start_s >= device.stall_at_s) {
                at += device.stall_s;
            }
            queued_s.push_back(queued_s.empty() ? at : std::max(at, queued_s.back()));
        }
        if (device.stall_at_s >= 0) {
            // The program's origin moves on by the stalled time.
            for (Tone& tone : tones) {
                tone.start_s += tone.start_s >= device.stall_at_s ? device.stall_s : 0;
            }
        }

        std::size_t next = 0;
        std::vector<float> buffer(kBufferFrames);
        for (const Clock::time_point now : taken) {
            while (started_at && next < tones.size() &&
                   now >= *started_at + duration_of(queued_s[next])) {
                const Tone& tone = tones[next++];
                queue->push({tone.start_frame(), tone.end_frame(), tone.frequency_hz});
            }
            const auto rendered = playback.fill(buffer, now, *queue);
            if (rendered) {
                started_at = playback.started_at();
                for (const ToneStart& start : rendered->starts) {
                    const auto handed =
                        now - *started_at + duration_of(start.offset / double{kSampleRateHz});
                    const double due_s = static_cast<double>(start.start_frame) / kSampleRateHz;
                    heard.push_back(
                        {sound.size() + static_cast<std::size_t>(start.offset), start.start_frame,
                         start.frequency_hz,
                         1e3 * (std::chrono::duration<double>(handed).count() - due_s)});
                }
            }
            sound.insert(sound.end(), buffer.begin(), buffer.end());
        }
        // The first buffer of its running clock, then those that let the clock settle.
        expected_start = taken[static_cast<std::size_t>(
            std::min(device.buffers_at_once, AudioClock::kMostPrimingBuffers) +
            AudioClock::kSettlingBuffers)];
    }

    double median_delay_ms() const {
        std::vector<double> delays;
        for (const auto& start : heard) {
            delays.push_back(start.delay_ms);
        }
        std::nth_element(delays.begin(), delays.begin() + delays.size() / 2, delays.end());
        return delays[delays.size() / 2];
    }

    std::vector<Tone> tones;
    std::vector<float> sound;
    std::vector<HeardStart> heard;
    std::optional<Clock::time_point> started_at;
    Clock::time_point expected_start;
};

// Every tone heard, in order, at its frequency and length; back-to-back runs joined without a
// gap, each tone's length exact to the frame or, where the timeline is steered during tones,
// within `stretched` frames; a tone queued late starts a run of its own.
void expect_every_tone_whole(const Session& session, std::int64_t stretched = 0) {
    const auto& tones = session.tones;
    ASSERT_EQ(session.heard.size(), tones.size());
    for (std::size_t i = 0; i < tones.size(); ++i) {
        ASSERT_EQ(session.heard[i].start_frame, tones[i].start_frame()) << "tone " << i;
        ASSERT_EQ(session.heard[i].frequency_hz, tones[i].frequency_hz) << "tone " << i;
    }
    for (std::size_t first = 0; first < tones.size();) {
        std::size_t last = first;
        while (last + 1 < tones.size() &&
               tones[last].end_frame() == tones[last + 1].start_frame() &&
               tones[last + 1].queued_late_s == 0) {
            const auto joined = session.heard[last + 1].sample - session.heard[last].sample;
            EXPECT_NEAR(static_cast<double>(joined),
                        tones[last].end_frame() - tones[last].start_frame(), stretched)
                << "tones " << last << " and " << last + 1;
            ++last;
        }
        // The ramps at either end are alike: the level is up one whole run's length, from
        // halfway up the first ramp (a few frames sooner when an edge of the wave, which
        // overshoots, falls there).
        const auto from = session.heard[first].sample;
        const auto heard = loud_stretch(session.sound, from, kLevel);
        EXPECT_NEAR(static_cast<double>(heard.first), from + ToneRenderer::kRampFrames / 2, 6)
            << "tone " << first;
        EXPECT_NEAR(static_cast<double>(heard.length()),
                    tones[last].end_frame() - tones[first].start_frame(),
                    3 + stretched * static_cast<std::int64_t>(last + 1 - first))
            << "tones " << first << " to " << last;
        for (std::size_t i = first; i <= last; ++i) {
            if (tones[i].length_s < 0.05) {
                continue;  // too few periods to count
            }
            const auto begin = session.heard[i].sample + ToneRenderer::kRampFrames;
            const auto end =
                session.heard[i].sample +
                static_cast<std::size_t>(tones[i].end_frame() - tones[i].start_frame()) - 24;
            const double crossings =
                static_cast<double>(testing::zero_crossings(session.sound, begin, end).size());
            EXPECT_NEAR(
                crossings,
                2.0 * tones[i].frequency_hz * static_cast<double>(end - begin) / kSampleRateHz, 2)
                << "tone " << i;
        }
        first = last + 1;
    }
}

void expect_steady_delay(const Session& session, double within_ms = 2) {
    const double median = session.median_delay_ms();
    for (std::size_t i = 0; i < session.heard.size(); ++i) {
        EXPECT_NEAR(session.heard[i].delay_ms, median, within_ms) << "tone " << i;
    }
}

class OpeningOnADevice : public ::testing::TestWithParam<Device> {};

TEST_P(OpeningOnADevice, LosesNothingAndHandsEachToneOverAtTheSameDelay) {
    const Session session(GetParam(), opening(), 8);
    ASSERT_TRUE(session.started_at);
    EXPECT_NEAR(std::chrono::duration<double>(*session.started_at - session.expected_start).count(),
                0, 1e-6);
    expect_every_tone_whole(session);
    expect_steady_delay(session, 0.1);
    EXPECT_NEAR(session.median_delay_ms(), kHeardDelayMs, 0.1);
}

INSTANTIATE_TEST_SUITE_P(Starts, OpeningOnADevice,
                         ::testing::Values(Device{"primes_once_then_runs_after_1_5_s", 0, 1, 1.5},
                                           Device{"asks_first_1_5_s_late", 1.5, 1, kBufferS},
                                           Device{"fills_three_buffers_at_once", 0, 3, kBufferS},
                                           Device{"never_waits_while_priming", 0,
                                                  AudioClock::kMostPrimingBuffers + 1, kBufferS}),
                         [](const auto& info) { return std::string(info.param.name); });

class DriftingDevice : public ::testing::TestWithParam<double> {};

TEST_P(DriftingDevice, IsFollowedWithTheDelayKeptWithin2MsAndNoToneChangedByHalfAMillisecond) {
    const Session session({"drifting", 0, 1, 1.5, GetParam(), 0.0006}, game(40), 48);
    expect_every_tone_whole(session, ToneRenderer::kMostStretchFrames);
    expect_steady_delay(session);
    EXPECT_NEAR(session.median_delay_ms(), kHeardDelayMs, 1);
}

INSTANTIATE_TEST_SUITE_P(HalfAPercent, DriftingDevice, ::testing::Values(0.995, 1.005),
                         [](const auto& info) {
                             return std::string(info.param < 1 ? "slow" : "fast");
                         });

TEST(AudioPlayback, AToneQueuedLatePlaysWholeAndTheDelayComesBackInTheNextSilence) {
    auto tones = opening();
    tones[4].queued_late_s = 0.015;  // the fifth title tone, in the middle of the run
    const Session session({"late", 0, 1, 0.5}, tones, 8);
    expect_every_tone_whole(session);
    // It came at least 15 ms after it should have, the run's rest after it without a gap.
    const auto after = session.heard[4].sample - session.heard[3].sample;
    EXPECT_GE(static_cast<double>(after),
              static_cast<double>(tones[3].end_frame() - tones[3].start_frame()) + 0.015 * 48e3);
    EXPECT_GE(session.heard[4].delay_ms, kHeardDelayMs + 15);
    for (std::size_t i = 11; i < tones.size(); ++i) {
        EXPECT_NEAR(session.heard[i].delay_ms, kHeardDelayMs, 0.1) << "tone " << i;
    }
}

TEST(AudioPlayback, AfterAStallTheTimelineCatchesUpInTheNextSilence) {
    const Session session({"stalled", 0, 1, 0.5, 1, 0, 3.0, 1.2}, opening(), 10);
    expect_every_tone_whole(session);
    for (std::size_t i = 0; i < session.heard.size(); ++i) {
        if (session.tones[i].start_s > 5) {  // past the first silence after the stall
            EXPECT_NEAR(session.heard[i].delay_ms, kHeardDelayMs, 0.1) << "tone " << i;
        }
    }
}

// The clock alone, buffer by buffer.
class DeviceClock : public ::testing::Test {
  protected:
    std::optional<std::int64_t> take(double at_s) {
        return clock_.buffer_taken(Clock::time_point() + duration_of(at_s), kBufferFrames);
    }
    // Primes the device, then takes the buffers that let its running clock settle, from 0.5 s a
    // buffer apart, each `late_s(i)` late: gives when the buffer after them is due.
    template <class Late>
    double settled(Late late_s) {
        EXPECT_FALSE(take(0));
        for (int i = 0; i < AudioClock::kSettlingBuffers; ++i) {
            EXPECT_FALSE(take(0.5 + i * kBufferS + late_s(i))) << "settling buffer " << i;
        }
        return 0.5 + AudioClock::kSettlingBuffers * kBufferS;
    }
    double settled() {
        return settled([](int) { return 0.0; });
    }
    AudioClock clock_;
};

TEST_F(DeviceClock, FrameZeroIsDueWhereTheSettledCourseHasTheBufferAfterTheFirstOnes) {
    // A device that takes its buffers in threes, the first on time, the others 10 and 5 ms late:
    // its clock is some 5 ms behind the moment of its first buffer.
    const auto late = [](int i) { return std::array{0.0, 0.010, 0.005}[i % 3]; };
    const double start = settled(late);
    ASSERT_TRUE(take(start + late(AudioClock::kSettlingBuffers)));
    ASSERT_TRUE(clock_.started_at());
    EXPECT_NEAR(std::chrono::duration<double>(clock_.started_at()->time_since_epoch()).count(),
                start + 0.005, 0.002);
    // From there on the frames due keep to the frames taken, within the bursts' pull.
    for (int i = 1; i < 60; ++i) {
        const auto due = take(start + i * kBufferS + late(AudioClock::kSettlingBuffers + i));
        ASSERT_TRUE(due);
        EXPECT_NEAR(static_cast<double>(*due), i * kBufferFrames, 0.002 * kSampleRateHz)
            << "buffer " << i;
    }
}

TEST_F(DeviceClock, OneBufferTakenLateOrEarlyLeavesTheCourseAlone) {
    const double start = settled();
    for (int i = 0; i < 40; ++i) {
        const double jolt = i == 20 ? 0.015 : i == 30 ? -0.012 : 0;
        EXPECT_EQ(take(start + i * kBufferS + jolt), i * kBufferFrames) << "buffer " << i;
    }
}

TEST_F(DeviceClock, ARestartedDeviceRunsOnFromTheFrameTheWallClockHasDueThen) {
    const double start = settled();
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(take(start + i * kBufferS), i * kBufferFrames) << "buffer " << i;
    }
    // Stopped for 2.013 s after its tenth buffer: 2.213 s after frame 0 was due.
    clock_.restart();
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(take(start + 2.213 + i * kBufferS), 106'224 + i * kBufferFrames)
            << "buffer " << i << " after the restart";
    }
}

TEST_F(DeviceClock, AStepThatHoldsIsFollowedAfterAFewBuffers) {
    const double start = settled();
    for (int i = 0; i < 60; ++i) {
        const double step = i >= 20 ? 1.0 : 0;
        const auto due = take(start + i * kBufferS + step);
        const bool followed = i >= 20 + AudioClock::kStepBuffers - 1;
        EXPECT_EQ(due, i * kBufferFrames + (followed ? kSampleRateHz : 0)) << "buffer " << i;
    }
}

}  // namespace
}  // namespace plim::sound
