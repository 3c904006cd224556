/*
 * Fills each buffer from the renderer, which starts a playback delay before frame 0, and steers it
 * back when it strays from the device's clock.
 */
#include "hosts/sdl/audio_playback.h"

#include <algorithm>
#include <cstdlib>

#include "hosts/sdl/audio_format.h"

namespace plim::sdl {

SpeakerPlayback::SpeakerPlayback(SoundSettings sound) : renderer_(sound, -kPlaybackDelayFrames) {}

std::optional<SpeakerPlayback::Rendered> SpeakerPlayback::fill(std::span<float> out,
                                                               Clock::time_point now,
                                                               ToneQueue& queue) {
    const auto due = clock_.buffer_taken(now, static_cast<int>(out.size()));
    if (!due) {
        std::fill(out.begin(), out.end(), 0.0f);
        return std::nullopt;
    }
    // Positive when the renderer is behind: with a delay of 1680 frames, due frame 10000 and
    // position 8300, it is 20.
    const std::int64_t strayed = *due - kPlaybackDelayFrames - renderer_.position();
    renderer_.set_correction(std::abs(strayed) > kSlackFrames ? strayed : 0);
    const std::int64_t first_frame = renderer_.position();
    renderer_.render(out, queue);
    return Rendered{first_frame, *due, renderer_.starts()};
}

}  // namespace plim::sdl
