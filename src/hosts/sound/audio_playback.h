#pragma once
// The speaker's timeline played into the audio device's buffers: silence while the device is
// being primed, then from timeline frame -kPlaybackDelayFrames on, at the pace of the frames the
// device takes. Where the device's clock strays from the wall clock, the timeline is steered back
// to the frame then due, less the delay: at once in silence, a frame now and then during a tone.

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>

#include "hosts/sound/audio_clock.h"
#include "hosts/sound/tone_renderer.h"
#include "hosts/sound/tone_timeline.h"

namespace plim::sound {

// Where the speaker's timeline stands against the device's clock: still while the machine is
// frozen, and behind by all the frames it stood still before.
struct TimelineStandstill {
    bool holding = false;
    std::int64_t held_frames = 0;
};

class SpeakerPlayback {
  public:
    using Clock = AudioClock::Clock;
    // How far the timeline may stray before it is steered back (0.5 ms).
    static constexpr std::int64_t kSlackFrames = 24;

    // What of the timeline a buffer holds.
    struct Rendered {
        std::int64_t first_frame = 0;
        // The timeline frame due when the device takes the buffer, by its smoothed clock: where
        // it would begin without the playback delay and the timeline's steering.
        std::int64_t due_frame = 0;
        std::span<const ToneStart> starts;  // valid until the next fill
    };

    explicit SpeakerPlayback(SoundSettings sound);

    // Fills `out`, the buffer the device takes at `now`, with the tones of the queue: gives what
    // of the timeline it holds, or nothing for silence that only primes the device. While
    // holding, the buffer is silence and the timeline does not move.
    std::optional<Rendered> fill(std::span<float> out, Clock::time_point now, ToneQueue& queue,
                                 TimelineStandstill standstill = {});

    // When timeline frame 0 is due: the moment the device's running clock started.
    std::optional<Clock::time_point> started_at() const { return clock_.started_at(); }

  private:
    AudioClock clock_;
    ToneRenderer renderer_;
};

}  // namespace plim::sound
