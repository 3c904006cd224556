// The window host's speaker sound, rendered straight from tone events: a band-limited square of
// the tone's frequency (nothing folds back from above half the sample rate), back-to-back tones
// joined with the phase running on, exact lengths, silence at level 0, tones queued late played
// whole, and the timeline moved only in silence, without cutting or repeating tones.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "hosts/sound/audio_format.h"
#include "hosts/sound/band_limited_square.h"
#include "hosts/sound/tone_renderer.h"
#include "recorded_sound.h"

namespace plim::sound {
namespace {

using testing::loud_stretch;
using testing::zero_crossings;

constexpr float kLevel = 0.25f;
constexpr int kLatency = BandLimitedSquare::kStepHalfWidth;
constexpr int kHalfRamp = ToneRenderer::kRampFrames / 2;

class SpeakerSound : public ::testing::Test {
  protected:
    // Renders `frames` frames from frame 0 with the given events queued.
    std::vector<float> render(const std::vector<ToneEvent>& events, int frames,
                              bool low_pass = false) {
        ToneRenderer renderer({kLevel, low_pass}, 0);
        for (const auto& event : events) {
            queue_->push(event);
        }
        std::vector<float> out(static_cast<std::size_t>(frames));
        renderer.render(out, *queue_);
        return out;
    }

    std::unique_ptr<ToneQueue> queue_ = std::make_unique<ToneQueue>();
};

// The power at `frequency_hz` of out[first, first + count), Blackman-Harris windowed.
double power_at(const std::vector<float>& out, std::size_t first, std::size_t count,
                double frequency_hz) {
    const double w = 2 * std::numbers::pi * frequency_hz / kSampleRateHz;
    const double coefficient = 2 * std::cos(w);
    double s1 = 0;
    double s2 = 0;
    for (std::size_t n = 0; n < count; ++n) {
        const double phase =
            2 * std::numbers::pi * static_cast<double>(n) / static_cast<double>(count - 1);
        const double window = 0.35875 - 0.48829 * std::cos(phase) + 0.14128 * std::cos(2 * phase) -
                              0.01168 * std::cos(3 * phase);
        const double s0 = window * out[first + n] + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return s1 * s1 + s2 * s2 - coefficient * s1 * s2;
}

TEST_F(SpeakerSound, NothingFoldsBackFromAboveHalfTheSampleRate) {
    // A plain square at these frequencies has strong harmonics above 24 kHz, which would fold back
    // onto audible frequencies between its own harmonics.
    for (const int frequency : {1'010, 3'100, 7'000, 11'000, 15'300, 20'000}) {
        const auto out = render({{0, kSampleRateHz, frequency}}, kSampleRateHz);
        const std::size_t first = 4'800;
        const std::size_t count = 24'000;
        const double fundamental = power_at(out, first, count, frequency);
        double worst = 0;
        int folds_checked = 0;
        for (int harmonic = 3; harmonic < 200; harmonic += 2) {
            const double above = static_cast<double>(harmonic) * frequency;
            if (above < kSampleRateHz / 2.0) {
                continue;
            }
            const double folded_raw = std::fmod(above, kSampleRateHz);
            const double folded =
                folded_raw > kSampleRateHz / 2.0 ? kSampleRateHz - folded_raw : folded_raw;
            // Skip fold-backs that land on one of the square's own harmonics.
            const double nearest_odd = std::round((folded / frequency - 1) / 2) * 2 + 1;
            if (std::abs(folded - nearest_odd * frequency) < 40 || folded < 40) {
                continue;
            }
            worst = std::max(worst, power_at(out, first, count, folded));
            ++folds_checked;
        }
        ASSERT_GT(folds_checked, 10) << frequency << " Hz";
        EXPECT_LT(10 * std::log10(worst / fundamental), -70) << frequency << " Hz";
    }
}

TEST_F(SpeakerSound, FrequenciesFromHalfTheSampleRateUpAreSilent) {
    for (const int frequency : {24'000, 24'001, 32'767}) {
        const auto out = render({{0, 4'800, frequency}}, 6'000);
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return s == 0; }))
            << frequency;
    }
}

TEST_F(SpeakerSound, BackToBackTonesKeepThePhaseWithoutAStep) {
    // 300 Hz for 4900 frames ends at 0.625 of a period, in the low half; 370 Hz goes on from there,
    // so its first edge is a rising one 0.375 of its period later. Every zero crossing must be an
    // edge of that one continuous wave: no extra edge where the tones meet.
    const int boundary = 4'900;
    const int end = 9'800;
    const auto out = render({{0, boundary, 300}, {boundary, end, 370}}, end + 200);
    std::vector<double> edges;
    for (int k = 1;; ++k) {
        const double phase = 0.5 * k;
        const double at_a = phase / 300.0 * kSampleRateHz;
        const double at = at_a < boundary ? at_a
                                          : boundary + (phase - 300.0 * boundary / kSampleRateHz) /
                                                           370.0 * kSampleRateHz;
        if (at > end - 100) {
            break;
        }
        if (at > 100) {
            edges.push_back(at + kLatency);
        }
    }
    const auto crossings =
        zero_crossings(out, 100 + kLatency, static_cast<std::size_t>(end - 100 + kLatency));
    ASSERT_EQ(crossings.size(), edges.size());
    for (std::size_t i = 0; i < edges.size(); ++i) {
        EXPECT_NEAR(crossings[i], edges[i], 0.5) << "edge " << i;
    }
    // And no dip in loudness where they meet.
    for (int n = boundary - 200; n < boundary + 200; n += 48) {
        const auto window = std::span(out).subspan(static_cast<std::size_t>(n + kLatency), 130);
        const float loudest = *std::max_element(window.begin(), window.end());
        EXPECT_GT(loudest, 0.9f * kLevel) << "frame " << n;
    }
}

TEST_F(SpeakerSound, TonesLastExactlyTheirLength) {
    // From the shortest tone (one step of 1/32 tick) to a tick; the ramps at the start and the
    // end are alike, so half the level is crossed one length apart.
    for (const int length : {82, 480, 2'719}) {
        const int start = 1'000;
        const auto out = render({{start, start + length, 500}}, start + length + 2'000);
        std::size_t first = 0;
        std::size_t last = 0;
        for (std::size_t n = 0; n < out.size(); ++n) {
            if (std::abs(out[n]) >= kLevel / 2) {
                first = first == 0 ? n : first;
                last = n;
            }
        }
        EXPECT_NEAR(static_cast<double>(last - first), length, 3) << length << " frames";
        EXPECT_NEAR(static_cast<double>(first), start + kLatency + kHalfRamp, 3);
    }
}

TEST_F(SpeakerSound, SilencingEndsTheToneAndTheSpeakerSettlesAtZero) {
    const int cut = 2'400;
    const auto out = render({{0, kSampleRateHz, 300}, {cut, cut, 0}}, 2 * kSampleRateHz, true);
    const std::size_t after = cut + kLatency + ToneRenderer::kRampFrames + 2 * kLatency;
    const double before_cut = power_at(out, 200, 2'000, 300);
    const double after_cut = power_at(out, after, 2'000, 300);
    EXPECT_LT(after_cut, 1e-6 * before_cut);
    EXPECT_LT(std::abs(out[after]), 0.1f * kLevel);
    // The DC blocker's last charge runs out to exactly 0.
    EXPECT_TRUE(std::all_of(out.end() - 4'800, out.end(), [](float s) { return s == 0; }));
}

TEST_F(SpeakerSound, LoudTonesAreClippedToFullScale) {
    ToneRenderer renderer({1.0f, false}, 0);
    queue_->push({0, 4'800, 2'000});
    std::vector<float> out(4'800);
    renderer.render(out, *queue_);
    EXPECT_LE(*std::max_element(out.begin(), out.end()), 1.0f);
    EXPECT_GE(*std::min_element(out.begin(), out.end()), -1.0f);
    EXPECT_GT(*std::max_element(out.begin(), out.end()), 0.99f);
}

TEST_F(SpeakerSound, EachAudibleToneStartIsReportedWhereItsSoundBegins) {
    ToneRenderer renderer({kLevel, false}, 0);
    for (const ToneEvent& event : std::vector<ToneEvent>{
             {100, 300, 500}, {300, 500, 30'000}, {500, 700, 600}, {900, 900, 0}}) {
        queue_->push(event);
    }
    std::vector<float> out(1'000);
    renderer.render(out, *queue_);
    const auto starts = renderer.starts();
    ASSERT_EQ(starts.size(), 2u);  // the inaudible tone and the silencing start nothing
    EXPECT_EQ(starts[0].offset, 100 + kLatency);
    EXPECT_EQ(starts[0].start_frame, 100);
    EXPECT_EQ(starts[0].frequency_hz, 500);
    EXPECT_EQ(starts[1].offset, 500 + kLatency);
    EXPECT_EQ(starts[1].start_frame, 500);
    renderer.render(out, *queue_);
    EXPECT_TRUE(renderer.starts().empty());
}

// The renderer driven buffer by buffer, as the audio thread drives it.
class Timeline : public SpeakerSound {
  protected:
    void run(int frames) {
        std::vector<float> out(static_cast<std::size_t>(frames));
        renderer_.render(out, *queue_);
        rendered_.insert(rendered_.end(), out.begin(), out.end());
    }
    float loudest_from(std::size_t first) const {
        float loudest = 0;
        for (std::size_t n = first; n < rendered_.size(); ++n) {
            loudest = std::max(loudest, std::abs(rendered_[n]));
        }
        return loudest;
    }

    ToneRenderer renderer_{{kLevel, false}, 0};
    std::vector<float> rendered_;
};

TEST_F(Timeline, AToneQueuedLatePlaysWholeFromNow) {
    run(2'000);
    queue_->push({1'500, 3'900, 500});  // due 500 frames ago
    run(4'000);
    const auto tone = loud_stretch(rendered_, 0, kLevel);
    EXPECT_NEAR(static_cast<double>(tone.first), 2'000 + kLatency + kHalfRamp, 3);
    EXPECT_NEAR(static_cast<double>(tone.length()), 2'400, 3);
    ASSERT_EQ(renderer_.starts().size(), 1u);
    EXPECT_EQ(renderer_.starts()[0].offset, kLatency);
    EXPECT_EQ(renderer_.starts()[0].start_frame, 1'500);
}

TEST_F(Timeline, ABackToBackRunQueuedLatePlaysWholeWithoutAGap) {
    run(2'000);
    for (const ToneEvent& event :
         std::vector<ToneEvent>{{1'500, 2'700, 500}, {2'700, 3'900, 600}, {3'900, 5'100, 700}}) {
        queue_->push(event);
    }
    run(5'000);
    const auto run_sound = loud_stretch(rendered_, 0, kLevel);
    EXPECT_NEAR(static_cast<double>(run_sound.first), 2'000 + kLatency + kHalfRamp, 3);
    EXPECT_NEAR(static_cast<double>(run_sound.length()), 3'600, 3);
    const auto starts = renderer_.starts();
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_EQ(starts[1].offset - starts[0].offset, 1'200);
    EXPECT_EQ(starts[2].offset - starts[1].offset, 1'200);
}

TEST_F(Timeline, JumpsAtOnceBothWaysInSilence) {
    run(1'000);
    renderer_.set_correction(19'000);
    run(1);
    EXPECT_EQ(renderer_.position(), 20'001);
    renderer_.set_correction(-15'000);
    run(1);
    EXPECT_EQ(renderer_.position(), 5'002);
}

TEST_F(Timeline, NeverJumpsPastAQueuedTone) {
    queue_->push({3'000, 4'000, 400});
    run(1'000);
    renderer_.set_correction(9'000);
    run(1);
    EXPECT_EQ(renderer_.position(), 3'001);
    ASSERT_EQ(renderer_.starts().size(), 1u);
    EXPECT_EQ(renderer_.starts()[0].offset, kLatency);
}

TEST_F(Timeline, WaitsForTheFallToSilenceToEnd) {
    queue_->push({0, 1'000, 400});
    run(1'010);  // 10 frames into the fall
    renderer_.set_correction(4'000);
    run(1);
    EXPECT_EQ(renderer_.position(), 1'011);
    run(100);
    EXPECT_EQ(renderer_.position(), 5'111);
}

TEST_F(Timeline, DuringAToneMovesAFrameIn200AtMostHalfAMillisecondAndOnlyWhenClose) {
    struct Case {
        std::int64_t correction;
        int frames;
        std::int64_t moved;
    };
    constexpr std::int64_t kClose = ToneRenderer::kMostStrayStretched;
    constexpr int kMost = ToneRenderer::kMostStretchFrames;
    constexpr int kTenSteps = 10 * ToneRenderer::kStretchSpacing + 1;
    for (const Case c :
         {Case{kClose, kTenSteps, 10}, Case{-kClose, kTenSteps, -10}, Case{kClose, 10'000, kMost},
          Case{-kClose, 10'000, -kMost}, Case{5, 10'000, 5}, Case{kClose + 1, 10'000, 0},
          Case{-48'000, 10'000, 0}}) {
        ToneRenderer renderer({kLevel, false}, 0);
        queue_->push({0, 96'000, 400});
        std::vector<float> out(static_cast<std::size_t>(c.frames));
        renderer.render(std::span(out).first(1), *queue_);
        renderer.set_correction(c.correction);
        renderer.render(std::span(out).subspan(1), *queue_);
        EXPECT_EQ(renderer.position(), c.frames + c.moved) << c.correction << " " << c.frames;
        queue_ = std::make_unique<ToneQueue>();
    }
}

TEST_F(Timeline, EachToneOfARunMayBeStretchedAndTheRunStaysWhole) {
    for (const ToneEvent& event : std::vector<ToneEvent>{{0, 4'800, 500}, {4'800, 9'600, 600}}) {
        queue_->push(event);
    }
    run(1);
    renderer_.set_correction(-ToneRenderer::kMostStrayStretched);
    run(12'000);
    const auto heard = loud_stretch(rendered_, 0, kLevel);
    EXPECT_NEAR(static_cast<double>(heard.length()), 9'600 + 2 * ToneRenderer::kMostStretchFrames,
                3);
    // The rest in the silence after.
    EXPECT_EQ(renderer_.position(), 12'001 - ToneRenderer::kMostStrayStretched);
}

TEST_F(Timeline, GoingBackDoesNotPlayAToneTwice) {
    queue_->push({0, 2'000, 400});
    run(3'000);
    renderer_.set_correction(-3'000);
    run(3'000);
    EXPECT_LT(loudest_from(3'000), 0.05f * kLevel);  // only the DC blocker's last charge
}

TEST(AudioFrames, WholeMillisecondsAreWholeFrames) {
    EXPECT_EQ(frame_at(0), 0);
    EXPECT_EQ(frame_at(1'000'000), 48);
    EXPECT_EQ(frame_at(90 * platform::kNanosecondsPerSecond + 7'000'000), 90 * 48'000 + 336);
    EXPECT_EQ(frame_at(10'416), 0);  // just under half a frame
    EXPECT_EQ(frame_at(10'417), 1);
}

}  // namespace
}  // namespace plim::sound
