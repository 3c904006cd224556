#pragma once
// The speaker's timeline played into the window's audio device, whose clock is the wall-clock
// moments it takes its buffers: silence while the device is being primed, then the timeline at
// the pace of the frames the device takes (timeline_playback.h).

#include <chrono>
#include <optional>
#include <span>

#include "hosts/sound/audio_clock.h"
#include "hosts/sound/timeline_playback.h"

namespace plim::sound {

class SpeakerPlayback {
  public:
    using Clock = AudioClock::Clock;
    using Rendered = TimelinePlayback::Rendered;
    static constexpr std::int64_t kSlackFrames = TimelinePlayback::kSlackFrames;

    explicit SpeakerPlayback(SoundSettings sound) : timeline_(sound) {}

    // Fills `out`, the buffer the device takes at `now`, with the tones of the queue: gives what
    // of the timeline it holds, or nothing for silence that only primes the device.
    std::optional<Rendered> fill(std::span<float> out, Clock::time_point now, ToneQueue& queue);

    // The timeline, held still and silenced as the machine asks.
    TimelinePlayback& timeline() { return timeline_; }

    // When timeline frame 0 is due: the moment the device's running clock started.
    std::optional<Clock::time_point> started_at() const { return clock_.started_at(); }

    // The device stopped taking buffers and starts again (AudioClock::restart).
    void restart() { clock_.restart(); }

  private:
    AudioClock clock_;
    TimelinePlayback timeline_;
};

}  // namespace plim::sound
