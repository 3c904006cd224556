/*
 * Asks the device's clock which timeline frame is due before touching the timeline, so while the
 * clock gives none the buffer is silence and the queue keeps its tones.
 */
#include "hosts/sound/audio_playback.h"

#include <algorithm>

namespace plim::sound {

std::optional<SpeakerPlayback::Rendered> SpeakerPlayback::fill(std::span<float> out,
                                                               Clock::time_point now,
                                                               ToneQueue& queue) {
    const auto device_due = clock_.buffer_taken(now, static_cast<int>(out.size()));
    if (!device_due) {
        std::fill(out.begin(), out.end(), 0.0f);
        return std::nullopt;
    }
    return timeline_.fill(out, *device_due, queue);
}

}  // namespace plim::sound
