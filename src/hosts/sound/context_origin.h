#pragma once
// Where timeline frame 0 falls on the frame clock of the page's audio context: the timeline starts
// at a moment of the page's wall clock, and the page reads now and then how far the context's clock
// is ahead of that wall clock, to follow it where it strays. The readings come out a few
// milliseconds apart, so the start moves only where a reading puts it further off than that.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "hosts/sound/audio_format.h"

namespace plim::sound {

class ContextOrigin {
  public:
    static constexpr std::int64_t kSlackFrames = kSampleRateHz * 4 / 1000;

    // The timeline starts at `wall_ms` of the page's wall clock.
    void start_at(double wall_ms) {
        start_ms_ = wall_ms;
        settle();
    }
    // The context's clock is `ahead_s` seconds ahead of the page's wall clock.
    void clock_read(double ahead_s) {
        ahead_s_ = ahead_s;
        settle();
    }
    // The context's frame at which timeline frame 0 is due, once both are known.
    std::optional<std::int64_t> frame() const { return frame_; }

  private:
    void settle() {
        if (!start_ms_ || !ahead_s_) {
            return;
        }
        const std::int64_t frame = std::llround((*ahead_s_ + *start_ms_ / 1000) * kSampleRateHz);
        if (!frame_ || std::abs(frame - *frame_) > kSlackFrames) {
            frame_ = frame;
        }
    }

    std::optional<double> start_ms_;
    std::optional<double> ahead_s_;
    std::optional<std::int64_t> frame_;
};

}  // namespace plim::sound
