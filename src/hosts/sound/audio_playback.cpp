#include "hosts/sound/audio_playback.h"

#include <algorithm>
#include <cstdlib>

#include "hosts/sound/audio_format.h"

namespace plim::sound {

SpeakerPlayback::SpeakerPlayback(SoundSettings sound) : renderer_(sound, -kPlaybackDelayFrames) {}

std::optional<SpeakerPlayback::Rendered> SpeakerPlayback::fill(std::span<float> out,
                                                               Clock::time_point now,
                                                               ToneQueue& queue,
                                                               TimelineStandstill standstill) {
    const auto device_due = clock_.buffer_taken(now, static_cast<int>(out.size()));
    if (!device_due || standstill.holding) {
        std::fill(out.begin(), out.end(), 0.0f);
    }
    if (!device_due) {
        return std::nullopt;
    }
    const std::int64_t due = *device_due - standstill.held_frames;
    if (standstill.holding) {
        return Rendered{renderer_.position(), due, {}};
    }
    const std::int64_t strayed = due - kPlaybackDelayFrames - renderer_.position();
    renderer_.set_correction(std::abs(strayed) > kSlackFrames ? strayed : 0);
    const std::int64_t first_frame = renderer_.position();
    renderer_.render(out, queue);
    return Rendered{first_frame, due, renderer_.starts()};
}

}  // namespace plim::sound
