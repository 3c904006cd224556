#pragma once
// The window host's sound: mono 32-bit float samples at 48 kHz, in which a millisecond is a whole
// number of frames, played in 20 ms buffers a fixed delay behind the wall clock.

#include <cstdint>

#include "platform/timer.h"

namespace plim::sound {

inline constexpr int kSampleRateHz = 48'000;
// 20 ms: 50 wake-ups of the audio thread a second; SDL's disk driver then waits a whole number
// of milliseconds between buffers, as the buffer lasts.
inline constexpr int kBufferFrames = 960;
// How far behind the wall clock the speaker's timeline is handed to the device: a buffer, and
// room for a tone queued a little late by the program and for the device's timing jitter.
inline constexpr std::int64_t kPlaybackDelayFrames = kSampleRateHz * 30 / 1000;

// The audio frame at which time `t` falls, rounded to the nearest frame.
constexpr std::int64_t frame_at(platform::Nanoseconds t) {
    const std::int64_t whole_seconds = t / platform::kNanosecondsPerSecond;
    const std::int64_t rest = t % platform::kNanosecondsPerSecond;
    return whole_seconds * kSampleRateHz +
           (rest * kSampleRateHz + platform::kNanosecondsPerSecond / 2) /
               platform::kNanosecondsPerSecond;
}

// The time from frame 0 to frame `frame`, rounded toward zero to the nanosecond.
constexpr platform::Nanoseconds time_of_frame(std::int64_t frame) {
    return frame / kSampleRateHz * platform::kNanosecondsPerSecond +
           frame % kSampleRateHz * platform::kNanosecondsPerSecond / kSampleRateHz;
}

}  // namespace plim::sound
