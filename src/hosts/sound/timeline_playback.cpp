/*
 * Steers the renderer toward the device's due frame less the playback delay, then renders; a hold
 * skips both, leaving the queue and the position untouched.
 */
#include "hosts/sound/timeline_playback.h"

#include <algorithm>
#include <cstdlib>

#include "hosts/sound/audio_format.h"

namespace plim::sound {

TimelinePlayback::TimelinePlayback(SoundSettings sound) : renderer_(sound, -kPlaybackDelayFrames) {}

TimelinePlayback::Rendered TimelinePlayback::fill(std::span<float> out, std::int64_t device_due,
                                                  ToneQueue& queue) {
    const std::int64_t due = device_due - held_frames_;
    if (holding_) {
        std::fill(out.begin(), out.end(), 0.0f);
        return Rendered{renderer_.position(), due, {}};
    }
    // With 5000 due and the position at 3530, 5000 - 1440 - 3530 = 30 exceeds the slack of 24, so
    // 30 is passed on.
    const std::int64_t strayed = due - kPlaybackDelayFrames - renderer_.position();
    renderer_.set_correction(std::abs(strayed) > kSlackFrames ? strayed : 0);
    const std::int64_t first_frame = renderer_.position();
    renderer_.render(out, queue);
    // Silenced only after rendering, so that queued events are still taken.
    if (!heard_) {
        std::fill(out.begin(), out.end(), 0.0f);
    }
    return Rendered{first_frame, due, renderer_.starts()};
}

}  // namespace plim::sound
