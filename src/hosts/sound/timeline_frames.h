#pragma once
// Where the speaker's changes fall on its timeline, in frames: from the moment the timeline
// started, with the machine's frozen time left out, so that the timeline stands still while the
// machine does and back-to-back tones share their frame.

#include <cstdint>

#include "hosts/sound/audio_format.h"
#include "hosts/sound/tone_timeline.h"
#include "platform/speaker.h"

namespace plim::sound {

class TimelineFrames {
  public:
    // The change as an event of the timeline, for a game whose emulated time 0 fell `since_start`
    // of wall time after the timeline started.
    ToneEvent event(platform::Nanoseconds since_start,
                    const platform::SpeakerChange& change) const {
        const platform::Nanoseconds offset = since_start - frozen_in_all_;
        return {frame_at(offset + change.start), frame_at(offset + change.start + change.length),
                change.frequency_hz};
    }

    // The machine stood frozen for `frozen` of wall time more: the frames the timeline stood
    // still meanwhile.
    std::int64_t stood_still(platform::Nanoseconds frozen) {
        const std::int64_t held_before = frame_at(frozen_in_all_);
        frozen_in_all_ += frozen;
        return frame_at(frozen_in_all_) - held_before;
    }

  private:
    platform::Nanoseconds frozen_in_all_ = 0;  // wall time
};

}  // namespace plim::sound
