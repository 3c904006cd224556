#pragma once
// What a host writes down as a run goes, the same way on every host: the trace of the program's
// events (tones and keys among them) and the recording of the input handed to the machine, a
// script that plays the run back exactly.

#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

#include "hosts/common/input.h"
#include "hosts/common/trace_writer.h"
#include "platform/events.h"
#include "platform/machine.h"
#include "platform/speaker.h"

namespace plim::hosts {

class RunLog {
  public:
    // Either stream may be missing. The recording starts with the clock line of the machine's
    // start, written the first time the log sees the machine.
    RunLog(std::ostream* trace, std::ostream* recording);

    // The speaker's changes since the last call, written to the trace, for whoever plays them.
    std::vector<platform::SpeakerChange> take_tones(platform::Machine& machine);
    // A fact about the program, at the machine's current time, after the tones before it.
    void event(platform::Machine& machine, const platform::Event& event);
    // Hands `input` to the machine at its current time and writes it down: a key in the trace,
    // any input that changes the machine in the recording.
    void hand_over(platform::Machine& machine, const Input& input);
    // Whether anything was written since the last flush.
    bool unflushed() const { return unflushed_; }
    void flush();

  private:
    void start_recording(const platform::Machine& machine);

    std::optional<TraceWriter> trace_;
    std::ostream* trace_stream_;
    std::ostream* recording_;
    bool recording_started_ = false;
    bool unflushed_ = false;
};

}  // namespace plim::hosts
