#pragma once
// What a host writes down as a run goes, the same way on every host: the trace of the program's
// events (tones and keys among them, and a real-time host's own beside them) and the recording of
// the input handed to the machine, a script that plays the run back exactly. The recording of the
// current game is kept in memory too, whether or not a stream takes it.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "hosts/common/host_event.h"
#include "hosts/common/input.h"
#include "hosts/common/script.h"
#include "hosts/common/trace_writer.h"
#include "platform/events.h"
#include "platform/machine.h"
#include "platform/speaker.h"

namespace plim::hosts {

class RunLog {
  public:
    // Either stream may be missing. The recording starts with the clock line of the machine's
    // start and the lines of `header`, written the first time the log sees the machine.
    RunLog(std::ostream* trace, std::ostream* recording, RecordingHeader header = {});

    // A new game begins on a fresh machine: its recording starts anew, with `header`.
    void begin_game(RecordingHeader header);
    // The recording of the current game so far.
    const std::string& game_recording() const { return game_recording_; }
    // A finger moved the pointer: a game whose header says `pointer mouse` says `pointer touch`
    // from now on, in the lines already written too (in place, where the stream can seek: the
    // two words are as long).
    void pointer_touched();

    // The speaker's changes since the last call, written to the trace, for whoever plays them.
    std::vector<platform::SpeakerChange> take_tones(platform::Machine& machine);
    // A fact about the program, at the machine's current time, after the tones before it, which
    // it gives for whoever plays them.
    std::vector<platform::SpeakerChange> event(platform::Machine& machine,
                                               const platform::Event& event);
    // The host's own event, at the machine's current time, after the tones before it, which it
    // gives as `event` does.
    std::vector<platform::SpeakerChange> host_event(platform::Machine& machine,
                                                    const HostEvent& event);
    // The game's score as last reported, 0 until it reports one.
    int score() const { return score_; }
    // Hands `input` to the machine at its current time and writes it down: a key in the trace,
    // any input that changes the machine in the recording.
    void hand_over(platform::Machine& machine, const Input& input);
    // Whether anything was written since the last flush.
    bool unflushed() const { return unflushed_; }
    void flush();

  private:
    void start_recording(const platform::Machine& machine);
    void record(const std::string& text);

    std::optional<TraceWriter> trace_;
    std::ostream* trace_stream_;
    std::ostream* recording_;
    RecordingHeader header_;
    std::string game_recording_;
    bool recording_started_ = false;
    // Where the word after "pointer" lies in the current game's recording, and where the
    // recording began in the stream (-1: a stream that cannot seek, or none).
    std::optional<std::size_t> pointer_word_at_;
    std::streamoff stream_start_ = -1;
    bool unflushed_ = false;
    int score_ = 0;
};

// What every host shows of the program's facts besides writing them down: a run-time error on
// `err`, text copied to the printer on `out`.
void show_on_console(const platform::Event& event, std::ostream& out, std::ostream& err);

}  // namespace plim::hosts
