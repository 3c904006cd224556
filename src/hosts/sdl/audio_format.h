#pragma once
// The window host's sound: mono 32-bit float samples at 48 kHz, in which a millisecond is a whole
// number of frames, played in 512-frame buffers a fixed delay behind the emulated clock.

#include <cstdint>

#include "platform/timer.h"

namespace plim::sdl {

inline constexpr int kSampleRateHz = 48'000;
inline constexpr int kBufferFrames = 512;
// How far behind the emulated clock the speaker is heard: room for the program's tones to reach
// the audio thread before they are due, and for the device's timing jitter.
inline constexpr std::int64_t kPlaybackDelayFrames = kSampleRateHz * 35 / 1000;

// The audio frame at which emulated time `t` falls, rounded to the nearest frame.
constexpr std::int64_t frame_at(platform::Nanoseconds t) {
    const std::int64_t whole_seconds = t / platform::kNanosecondsPerSecond;
    const std::int64_t rest = t % platform::kNanosecondsPerSecond;
    return whole_seconds * kSampleRateHz +
           (rest * kSampleRateHz + platform::kNanosecondsPerSecond / 2) /
               platform::kNanosecondsPerSecond;
}

}  // namespace plim::sdl
