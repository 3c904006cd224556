#pragma once
// The speaker's tones on the way from the program to the audio device: each tone or silence is
// an event on the emulated clock, counted in audio frames, queued from the program's thread to
// the audio thread without locks.

#include <atomic>
#include <cstdint>

#include "hosts/sdl/spsc_ring.h"

namespace plim::sdl {

struct ToneEvent {
    std::int64_t start_frame = 0;
    std::int64_t end_frame = 0;  // equal to the start for a silence
    int frequency_hz = 0;        // 0: the speaker is silenced at the start
};

using ToneQueue = SpscRing<ToneEvent, 1024>;

// What the program's thread shares with the audio thread.
struct ToneFeed {
    ToneQueue events;
    // How many frames emulated time lags the wall clock since the start, by forgiven lateness.
    std::atomic<std::int64_t> lag_frames{0};
    // Whether an audio device takes the events; when not, none are queued.
    std::atomic<bool> listening{false};
};

}  // namespace plim::sdl
