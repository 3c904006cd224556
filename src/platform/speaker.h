#pragma once
// The PC speaker as a timeline of tones on the emulated clock. The program starts tones; the
// hosts take the changes in order, to play them or to write them down.

#include <cstdint>
#include <vector>

#include "platform/timer.h"

namespace plim::platform {

// A tone started (frequency above 0) or the speaker silenced (frequency 0, length 0).
struct SpeakerChange {
    Nanoseconds start = 0;
    int frequency_hz = 0;
    Nanoseconds length = 0;
    double requested_ticks = 0;  // the duration as the program asked for it, in clock ticks
    friend bool operator==(const SpeakerChange&, const SpeakerChange&) = default;
};

class Speaker {
  public:
    // The end of the tone now sounding (or of the last one), never earlier than its start.
    Nanoseconds busy_until() const { return busy_until_; }
    void start_tone(Nanoseconds now, int frequency_hz, Nanoseconds length, double requested_ticks);
    // Cuts off the tone in progress.
    void silence(Nanoseconds now);
    // The changes since the last call, oldest first.
    std::vector<SpeakerChange> take_changes();
    // Whether there are any to take.
    bool has_changes() const { return !changes_.empty(); }

  private:
    Nanoseconds busy_until_ = 0;
    std::vector<SpeakerChange> changes_;
};

}  // namespace plim::platform
