/*
 * Works through a buffer by repeating three steps: take the events now due, which set the current
 * tone and may move the position; jump if a correction is pending in silence; then make one frame
 * through oscillator and filters, or a run of zeros once these are at rest. Whether the envelope
 * rises or falls depends on the position against the tone's end.
 */
#include "hosts/sound/tone_renderer.h"

#include <algorithm>
#include <cstdlib>

#include "hosts/sound/audio_format.h"

namespace plim::sound {
namespace {

// The DC blocker's corner lies far below the lowest tone (37 Hz), whose fundamental it must
// keep; the low-pass sits where a small speaker's cone gives up.
constexpr double kDcCornerHz = 5;
constexpr double kLowPassCornerHz = 4'500;
constexpr float kRampStep = 1.0f / ToneRenderer::kRampFrames;

// At 48,000 Hz, 23,999 passes and 24,000 does not; a tone refused here still takes its time on the
// timeline, as silence.
bool audible_frequency(int frequency_hz) {
    return frequency_hz > 0 && 2 * frequency_hz < kSampleRateHz;
}

}  // namespace

// The end equals the position, so nothing sounds before the first tone is taken.
ToneRenderer::ToneRenderer(SoundSettings settings, std::int64_t first_frame)
    : settings_(settings),
      square_(kSampleRateHz),
      dc_blocker_(kDcCornerHz, kSampleRateHz),
      low_pass_(kLowPassCornerHz, kSampleRateHz),
      position_(first_frame),
      end_frame_(first_frame) {}

bool ToneRenderer::sounding() const {
    return position_ < end_frame_ && audible_frequency(frequency_hz_);
}

bool ToneRenderer::at_rest() const {
    return silent() && quiet_frames_ > 2 * BandLimitedSquare::kStepHalfWidth &&
           dc_blocker_.at_rest() && low_pass_.at_rest();
}

void ToneRenderer::take_due_events(ToneQueue& queue, std::size_t index) {
    for (const ToneEvent* event = queue.front(); event && event->start_frame <= position_;
         event = queue.front()) {
        if (event->frequency_hz == 0) {
            // The minimum only shortens: a tone to frame 5000 silenced at 3000 ends there, one
            // already over stays over.
            end_frame_ = std::min(end_frame_, event->start_frame);
        } else {
            // On time the start is the position; queued late, the timeline steps back to it.
            position_ = event->start_frame;
            frequency_hz_ = event->frequency_hz;
            end_frame_ = event->end_frame;
            stretched_in_tone_ = 0;
            if (sounding() && starts_count_ < kStartsKept) {
                starts_[starts_count_++] = {
                    static_cast<int>(index) + BandLimitedSquare::kStepHalfWidth, position_,
                    frequency_hz_};
            }
        }
        queue.pop();
    }
}

void ToneRenderer::jump(const ToneQueue& queue) {
    std::int64_t destination = position_ + correction_;
    if (const ToneEvent* next = queue.front(); next && next->start_frame < destination) {
        destination = std::max(position_, next->start_frame);
    }
    // Going back over time already heard: the latest tone must not sound a second time.
    end_frame_ = std::min(end_frame_, destination);
    // At position 1000 with correction 500 and an event at 1200, the jump stops at 1200 and 300
    // frames stay to be made up.
    correction_ -= destination - position_;
    position_ = destination;
}

std::int64_t ToneRenderer::step(const ToneQueue& queue) {
    // The spacing test comes last so that since_stretch_ counts only frames that could be
    // stretched: 199 of them move on by 1, the 200th steers.
    if (correction_ == 0 || std::abs(correction_) > kMostStrayStretched || !sounding() ||
        stretched_in_tone_ == kMostStretchFrames || ++since_stretch_ < kStretchSpacing) {
        return 1;
    }
    const ToneEvent* next = queue.front();
    if (correction_ > 0 && next && next->start_frame <= position_ + 1) {
        return 1;  // the frame to skip begins the next event
    }
    since_stretch_ = 0;
    ++stretched_in_tone_;
    const std::int64_t towards = correction_ > 0 ? 1 : -1;
    correction_ -= towards;
    return 1 + towards;
}

float ToneRenderer::next_frame(const ToneQueue& queue) {
    if (sounding()) {
        // Set only while sounding, so the falling ramp keeps the old tone's frequency.
        sounding_hz_ = frequency_hz_;
        envelope_ = std::min(1.0f, envelope_ + kRampStep);
    } else {
        envelope_ = std::max(0.0f, envelope_ - kRampStep);
    }
    // The maximum above ends the falling ramp at exactly 0, so the comparison is exact.
    quiet_frames_ = envelope_ == 0 ? quiet_frames_ + 1 : 0;
    position_ += step(queue);

    float sample = dc_blocker_.next(square_.next(sounding_hz_, envelope_ * settings_.level));
    if (settings_.low_pass) {
        sample = low_pass_.next(sample);
    }
    return std::clamp(sample, -1.0f, 1.0f);
}

void ToneRenderer::render(std::span<float> out, ToneQueue& queue) {
    starts_count_ = 0;
    std::size_t index = 0;
    while (index < out.size()) {
        take_due_events(queue, index);
        if (correction_ != 0 && silent()) {
            jump(queue);
            take_due_events(queue, index);
        }
        if (!at_rest()) {
            out[index++] = next_frame(queue);
            continue;
        }
        // Zeros up to the next event, which lies ahead: the due ones were taken.
        auto quiet = static_cast<std::int64_t>(out.size() - index);
        if (const ToneEvent* next = queue.front()) {
            // At least 1, or the loop would stand still: with 960 frames left and the next event
            // 100 ahead, 100 zeros are written and the event is then taken.
            quiet = std::min(quiet, next->start_frame - position_);
        }
        std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(index), quiet, 0.0f);
        index += static_cast<std::size_t>(quiet);
        position_ += quiet;
        quiet_frames_ += quiet;
    }
}

}  // namespace plim::sound
