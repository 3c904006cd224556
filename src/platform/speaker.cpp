/*
 * Logs tones and silences until they are taken, and tracks when the latest tone ends.
 */
#include "platform/speaker.h"

#include <algorithm>
#include <utility>

namespace plim::platform {

void Speaker::start_tone(Nanoseconds now, int frequency_hz, Nanoseconds length,
                         double requested_ticks) {
    changes_.push_back({now, frequency_hz, length, requested_ticks});
    busy_until_ = now + length;
}

void Speaker::silence(Nanoseconds now) {
    changes_.push_back({now, 0, 0, 0});
    // Silence after a tone's end must not move that end later.
    busy_until_ = std::min(busy_until_, now);
}

std::vector<SpeakerChange> Speaker::take_changes() { return std::exchange(changes_, {}); }

}  // namespace plim::platform
