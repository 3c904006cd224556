/*
 * Writes a run down in two forms: an optional trace, and a recording that goes to memory and,
 * where given, to a stream. Whatever reads or feeds the machine goes through start_recording
 * first, so the clock and header precede the first input. Events take the speaker's pending tones
 * before they are traced, which keeps the trace in order; the caller gets those tones back and
 * must pass them on if they are to be heard.
 */
#include "hosts/common/run_log.h"

#include <string_view>
#include <utility>

#include "hosts/common/time_text.h"

namespace plim::hosts {

RunLog::RunLog(std::ostream* trace, std::ostream* recording, RecordingHeader header)
    : trace_stream_(trace), recording_(recording), header_(std::move(header)) {
    if (trace) {
        trace_.emplace(*trace);
    }
}

void RunLog::begin_game(RecordingHeader header) {
    header_ = std::move(header);
    // The stream is left alone: the next start_recording appends the new game's header there and
    // notes its new start.
    game_recording_.clear();
    recording_started_ = false;
    // The offset belongs to the text just cleared; kept, it would send pointer_touched past the
    // end of an empty string.
    pointer_word_at_.reset();
}

void RunLog::record(const std::string& text) {
    game_recording_ += text;
    if (recording_) {
        *recording_ << text;
        unflushed_ = true;
    }
}

void RunLog::start_recording(const platform::Machine& machine) {
    if (!recording_started_) {
        const std::string start = "clock " +
                                  clock_text(machine.timer.start_time_of_day_hundredths()) + "\n" +
                                  header_lines(header_);
        // The pointer's line is the header's last.
        constexpr std::string_view kMouseLine = "pointer mouse\n";
        if (header_.pointer == PointerKind::Mouse) {
            // The line has 14 characters and its word begins at offset 8, so the word lies 6
            // before the end of the header.
            pointer_word_at_ = game_recording_.size() + start.size() - kMouseLine.size() +
                               kMouseLine.find(' ') + 1;
        }
        // Read before the header is written, since offsets in the game's text count from this
        // point.
        stream_start_ = recording_ ? std::streamoff(recording_->tellp()) : -1;
        record(start);
        recording_started_ = true;
    }
}

void RunLog::pointer_touched() {
    if (header_.pointer != PointerKind::Mouse) {
        return;
    }
    header_.pointer = PointerKind::Touch;
    // No header is written yet; start_recording will write it with the changed kind.
    if (!pointer_word_at_) {
        return;
    }
    constexpr std::string_view kTouch = "touch";
    game_recording_.replace(*pointer_word_at_, kTouch.size(), kTouch);
    if (recording_ && stream_start_ >= 0) {
        const auto end = recording_->tellp();
        recording_->seekp(stream_start_ + static_cast<std::streamoff>(*pointer_word_at_));
        *recording_ << kTouch;
        // Without going back to the end, the next line recorded would overwrite what follows the
        // word.
        recording_->seekp(end);
        unflushed_ = true;
    }
}

std::vector<platform::SpeakerChange> RunLog::take_tones(platform::Machine& machine) {
    start_recording(machine);
    auto changes = machine.speaker.take_changes();
    if (trace_) {
        for (const auto& change : changes) {
            trace_->tone(change);
            unflushed_ = true;
        }
    }
    return changes;
}

std::vector<platform::SpeakerChange> RunLog::event(platform::Machine& machine,
                                                   const platform::Event& event) {
    auto tones = take_tones(machine);
    if (trace_) {
        trace_->event(machine.timer.now(), event);
        unflushed_ = true;
    }
    // The score is kept whether or not there is a trace.
    if (const auto* score = std::get_if<platform::ScoreEvent>(&event)) {
        score_ = score->value;
    }
    return tones;
}

std::vector<platform::SpeakerChange> RunLog::host_event(platform::Machine& machine,
                                                        const HostEvent& event) {
    auto tones = take_tones(machine);
    if (trace_) {
        trace_->host(machine.timer.now(), event);
        unflushed_ = true;
    }
    return tones;
}

void RunLog::hand_over(platform::Machine& machine, const Input& input) {
    start_recording(machine);
    const platform::Nanoseconds now = machine.timer.now();
    if (const auto* position = std::get_if<platform::PointerPosition>(&input)) {
        const platform::PointerPosition before = machine.mouse.position();
        machine.mouse.move_to(*position);
        // Compares where the pointer ended up, not where it was asked to go; a move that changes
        // nothing leaves no line, and the line written holds the machine's own position.
        if (machine.mouse.position() == before) {
            return;
        }
        record(script_line({now, machine.mouse.position()}));
        return;
    }
    const auto& key = std::get<platform::Key>(input);
    machine.keyboard.press(key);
    if (trace_) {
        trace_->key(now, key);
    }
    record(script_line({now, key}));
    // record() sets the flag only for a recording stream, so a key that went to the trace alone is
    // counted here.
    unflushed_ = unflushed_ || trace_;
}

void RunLog::flush() {
    if (trace_stream_) {
        trace_stream_->flush();
    }
    if (recording_) {
        recording_->flush();
    }
    unflushed_ = false;
}

// Flushed at once, so the text shows while the run goes on; other events print nothing.
void show_on_console(const platform::Event& event, std::ostream& out, std::ostream& err) {
    if (const auto* error = std::get_if<platform::ErrorEvent>(&event)) {
        err << "plim: " << error->message << " in " << error->where << "\n" << std::flush;
    } else if (const auto* printed = std::get_if<platform::PrinterEvent>(&event)) {
        out << printed->text << std::flush;
    }
}

}  // namespace plim::hosts
