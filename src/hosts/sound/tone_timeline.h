#pragma once
// The speaker's tones on the way from the program to the audio device: each tone or silence is
// an event on the speaker's timeline, whose frame f is due at the wall-clock moment the device
// started plus f / 48000 s; the main thread queues them to the audio thread without locks.

#include <cstdint>

#include "hosts/sound/spsc_ring.h"

namespace plim::sound {

struct ToneEvent {
    std::int64_t start_frame = 0;
    std::int64_t end_frame = 0;  // equal to the start for a silence
    int frequency_hz = 0;        // 0: the speaker is silenced at the start
};

using ToneQueue = SpscRing<ToneEvent, 1024>;

// What the main thread shares with the audio thread.
struct ToneFeed {
    ToneQueue events;
};

// Where a tone's sound began in a rendered buffer.
struct ToneStart {
    // Frames after the buffer's first frame at which the tone's first sample comes out.
    int offset = 0;
    std::int64_t start_frame = 0;  // the tone's own start on the timeline
    int frequency_hz = 0;
};

}  // namespace plim::sound
