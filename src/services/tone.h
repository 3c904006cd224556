#pragma once
// The speaker tone: a square wave of a frequency for a number of clock ticks. A request returns
// once its tone has started; the next request first waits for it to end.

#include "services/runtime.h"

namespace plim::services {

class Tone {
public:
    explicit Tone(RunTime& runtime) : runtime_(runtime) {}

    // `frequency_hz` 37 to 32767, `duration_ticks` 0 to 65535. The tone lasts R + floor(R / 2)
    // steps of 1/32 tick, R = 22 x duration rounded to nearest (at most 65535); a duration of 0
    // silences the tone in progress and R = 0 does nothing.
    void play(int frequency_hz, double duration_ticks);

private:
    RunTime& runtime_;
};

}  // namespace plim::services
