/*
 * Writes what happens in a run as JSON text on a stream the writer borrows, so the stream must
 * outlive it. Events that come as variants are told apart at compile time inside std::visit; tones
 * and key presses have their own methods. A written line is begun by `prefix`, given its own
 * fields, and closed with a brace and line end by the caller. Nothing is buffered or sorted here,
 * so lines stand in the order of the calls, whatever their times.
 */
#include "hosts/common/trace_writer.h"

#include <cstdio>
#include <string>
#include <type_traits>

#include "hosts/common/shortest_text.h"
#include "hosts/common/time_text.h"

namespace plim::hosts {
namespace {

std::string json_string(std::string_view text) {
    std::string out = "\"";
    for (const char ch : text) {
        switch (ch) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be
                // negative there, count as below 0x20 and be escaped.
                if (static_cast<unsigned char>(ch) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x",
                                  static_cast<unsigned char>(ch));
                    out += escaped;
                } else {
                    out += ch;
                }
        }
    }
    return out + "\"";
}

// The shortest text that gives the value back: as a single when it is one (the program's reals
// are), else as a double.
std::string json_number(double value) {
    // A single 0.1 widened to double is 0.10000000149..., which survives the round trip through
    // float and is written "0.1"; as a double it would need many more digits. The double nearest
    // 0.1 does not survive it, takes the other path and is written "0.1" too.
    const auto single = static_cast<float>(value);
    return static_cast<double>(single) == value ? shortest_text(single) : shortest_text(value);
}

// Leaves the object open, as in {"t":0.250000000,"ev":"key", so further fields start with a comma.
// The name goes in unescaped and must need no escaping.
std::string prefix(platform::Nanoseconds t, std::string_view name) {
    return "{\"t\":" + seconds_text(t) + ",\"ev\":\"" + std::string(name) + "\"";
}

}  // namespace

void TraceWriter::event(platform::Nanoseconds t, const platform::Event& event) {
    std::visit(
        [&](const auto& e) {
            using E = std::decay_t<decltype(e)>;
            // The chain must be `if constexpr`: the lambda is compiled once for each event type,
            // and a branch for another type would name fields this one lacks. A type without a
            // branch still compiles and writes nothing, so a new event needs its own here.
            if constexpr (std::is_same_v<E, platform::SeedEvent>) {
                out_ << prefix(t, "seed") << ",\"value\":" << json_number(e.value) << "}\n";
            } else if constexpr (std::is_same_v<E, platform::ShellEvent>) {
                out_ << prefix(t, "shell") << ",\"cmd\":" << json_string(e.command_line) << "}\n";
            } else if constexpr (std::is_same_v<E, platform::ErrorEvent>) {
                out_ << prefix(t, "error") << ",\"msg\":" << json_string(e.message)
                     << ",\"where\":" << json_string(e.where) << "}\n";
            } else if constexpr (std::is_same_v<E, platform::ExitEvent>) {
                out_ << prefix(t, "exit") << ",\"code\":" << e.code << "}\n";
            } else if constexpr (std::is_same_v<E, platform::ScoreEvent>) {
                out_ << prefix(t, "score") << ",\"value\":" << e.value << "}\n";
            } else if constexpr (std::is_same_v<E, platform::PhaseEvent>) {
                out_ << prefix(t, "phase") << ",\"name\":" << json_string(e.name) << "}\n";
            } else if constexpr (std::is_same_v<E, platform::PassesEvent>) {
                out_ << prefix(t, "passes") << ",\"count\":" << e.count << "}\n";
            } else if constexpr (std::is_same_v<E, platform::PlimEvent>) {
                out_ << prefix(t, "plim") << ",\"hole\":" << e.hole
                     << ",\"shown\":" << (e.shown ? "true" : "false") << "}\n";
            } else if constexpr (std::is_same_v<E, platform::PrinterEvent>) {
                // Printed text is not part of the trace.
            }
        },
        event);
}

void TraceWriter::tone(const platform::SpeakerChange& change) {
    if (change.frequency_hz == 0) {
        return;  // a silencing request ends the tone in progress; it starts nothing
    }
    // The line carries the time the tone starts, not the time of this call. "d" is the length as
    // requested, in ticks, while "len" is in seconds.
    out_ << prefix(change.start, "tone") << ",\"f\":" << change.frequency_hz
         << ",\"d\":" << json_number(change.requested_ticks)
         << ",\"len\":" << seconds_text(change.length) << "}\n";
}

void TraceWriter::key(platform::Nanoseconds t, const platform::Key& key) {
    out_ << prefix(t, "key") << ",\"name\":" << json_string(key.name) << "}\n";
}

void TraceWriter::host(platform::Nanoseconds t, const HostEvent& event) {
    std::visit(
        [&](const auto& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, FrozenEvent>) {
                // A cause other than Key is written as "away", so a new cause needs its own text
                // here.
                out_ << prefix(t, "frozen") << ",\"host\":true,\"by\":"
                     << (e.cause == FreezeCause::Key ? "\"key\"" : "\"away\"") << "}\n";
            } else if constexpr (std::is_same_v<E, ThawedEvent>) {
                out_ << prefix(t, "thawed") << ",\"host\":true,\"wall\":" << seconds_text(e.wall)
                     << "}\n";
            } else if constexpr (std::is_same_v<E, KeyWaitEvent>) {
                out_ << prefix(t, "waiting") << ",\"host\":true}\n";
            }
        },
        event);
}

}  // namespace plim::hosts
