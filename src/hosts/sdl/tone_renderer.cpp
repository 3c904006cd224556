#include "hosts/sdl/tone_renderer.h"

#include <algorithm>
#include <cstdlib>

#include "hosts/sdl/audio_format.h"

namespace plim::sdl {
namespace {

// The DC blocker's corner lies far below the lowest tone (37 Hz), whose fundamental it must
// keep; the low-pass sits where a small speaker's cone gives up.
constexpr double kDcCornerHz = 5;
constexpr double kLowPassCornerHz = 4'500;
constexpr float kRampStep = 1.0f / ToneRenderer::kRampFrames;

bool audible_frequency(int frequency_hz) {
    return frequency_hz > 0 && 2 * frequency_hz < kSampleRateHz;
}

}  // namespace

ToneRenderer::ToneRenderer(SoundSettings settings)
    : settings_(settings),
      square_(kSampleRateHz),
      dc_blocker_(kDcCornerHz, kSampleRateHz),
      low_pass_(kLowPassCornerHz, kSampleRateHz) {}

float ToneRenderer::next_frame(ToneQueue& queue) {
    for (const ToneEvent* event = queue.front(); event && event->start_frame <= position_;
         event = queue.front()) {
        if (event->frequency_hz == 0) {
            end_frame_ = std::min(end_frame_, event->start_frame);
        } else {
            frequency_hz_ = event->frequency_hz;
            end_frame_ = event->end_frame;
        }
        queue.pop();
    }
    const bool sounding = position_ < end_frame_ && audible_frequency(frequency_hz_);
    if (sounding) {
        sounding_hz_ = frequency_hz_;
        envelope_ = std::min(1.0f, envelope_ + kRampStep);
    } else {
        envelope_ = std::max(0.0f, envelope_ - kRampStep);
    }
    quiet_frames_ = envelope_ == 0 ? quiet_frames_ + 1 : 0;
    ++position_;

    float sample = dc_blocker_.next(square_.next(sounding_hz_, envelope_ * settings_.level));
    if (settings_.low_pass) {
        sample = low_pass_.next(sample);
    }
    return std::clamp(sample, -1.0f, 1.0f);
}

void ToneRenderer::render(std::span<float> out, ToneQueue& queue) {
    for (auto& sample : out) {
        sample = next_frame(queue);
    }
}

void ToneRenderer::follow(std::int64_t target, const ToneQueue& queue) {
    const std::int64_t drift = target - position_;
    if (std::abs(drift) <= kDeadBandFrames) {
        return;
    }
    // Quiet long enough that the last band-limited step has come out.
    const bool quiet = quiet_frames_ > 2 * BandLimitedSquare::kStepHalfWidth;
    if (!quiet && std::abs(drift) <= kFarOffFrames) {
        return;
    }
    std::int64_t destination = target;
    if (const ToneEvent* next = queue.front(); next && next->start_frame < destination) {
        destination = std::max(position_, next->start_frame);
    }
    if (destination < position_) {
        // Going back over time already heard: the latest tone must not sound a second time.
        end_frame_ = std::min(end_frame_, destination);
    }
    position_ = destination;
}

}  // namespace plim::sdl
