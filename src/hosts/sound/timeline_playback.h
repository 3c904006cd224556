#pragma once
// The speaker's timeline played into the buffers of an audio device whose clock says, for each
// buffer, which timeline frame is due: from timeline frame -kPlaybackDelayFrames on, a fixed
// delay behind that. Where the device's clock strays from the timeline, the timeline is steered
// back to the frame then due, less the delay: at once in silence, a frame now and then during a
// tone. While the machine stands frozen the timeline stands still, and it may be silenced (M).
// The window's device and the page's audio worklet play through this.

#include <cstdint>
#include <span>

#include "hosts/sound/tone_renderer.h"
#include "hosts/sound/tone_timeline.h"

namespace plim::sound {

class TimelinePlayback {
  public:
    // How far the timeline may stray before it is steered back (0.5 ms).
    static constexpr std::int64_t kSlackFrames = 24;

    // What of the timeline a buffer holds.
    struct Rendered {
        std::int64_t first_frame = 0;
        // The timeline frame due when the device takes the buffer, by its clock: where it would
        // begin without the playback delay and the timeline's steering.
        std::int64_t due_frame = 0;
        std::span<const ToneStart> starts;  // valid until the next fill
    };

    explicit TimelinePlayback(SoundSettings sound);

    // Fills `out`, the buffer the device takes when timeline frame `device_due` is due by its
    // clock (before the standstill), with the tones of the queue. While holding, the buffer is
    // silence and the timeline does not move.
    Rendered fill(std::span<float> out, std::int64_t device_due, ToneQueue& queue);

    // The machine froze: silence from the next buffer on, and the timeline stands still, a tone
    // cut short waiting...
    void hold() { holding_ = true; }
    // ... to go on where it stood, the timeline now `frames` further behind the device's clock.
    void resume(std::int64_t frames) {
        holding_ = false;
        held_frames_ += frames;
    }
    bool holding() const { return holding_; }
    // Silence, or the sound again (`heard`); the timeline runs on either way.
    void set_heard(bool heard) { heard_ = heard; }

  private:
    ToneRenderer renderer_;
    bool holding_ = false;
    std::int64_t held_frames_ = 0;  // in all, behind the device's clock
    bool heard_ = true;
};

}  // namespace plim::sound
