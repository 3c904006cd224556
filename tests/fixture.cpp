/*
 * Runs a program on an emulated machine with the headless host behind it, and turns the trace and
 * the screen into values a test can compare. Bench stands between the two: each event passes
 * through record, which keeps it with its time and hands it on to the host, whose trace gathers in
 * trace_. The trace functions read such text back through parse_line, which expects one flat
 * object a line, without nesting.
 */
#include "fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "hosts/common/script.h"
#include "platform/font.h"

namespace plim::test {
namespace {

hosts::Script script_of(std::string_view text) {
    auto parsed = hosts::parse_script(text);
    if (const auto* error = std::get_if<hosts::ScriptError>(&parsed)) {
        // The test is marked as failed but runs on, with an empty script.
        ADD_FAILURE() << "bad test script: " << error->message();
        return {};
    }
    return std::get<hosts::Script>(std::move(parsed));
}

// A JSON string starting at `at` (the opening quote); moves `at` past it.
std::string json_string(std::string_view text, std::size_t& at) {
    std::string out;
    for (++at; at < text.size() && text[at] != '"'; ++at) {
        if (text[at] != '\\' || at + 1 >= text.size()) {
            out += text[at];
            continue;
        }
        const char escaped = text[++at];
        if (escaped == 'n') {
            out += '\n';
        } else if (escaped == 'u' && at + 4 < text.size()) {
            out += static_cast<char>(std::stoi(std::string(text.substr(at + 1, 4)), nullptr, 16));
            at += 4;
        } else {
            out += escaped;
        }
    }
    ++at;
    return out;
}

TraceLine parse_line(std::string_view line) {
    TraceLine fields;
    std::size_t at = line.find('{');
    while (at != std::string_view::npos && at < line.size()) {
        // The next quote opens the next field's name; when none is left, the line is done.
        at = line.find('"', at);
        if (at == std::string_view::npos) {
            break;
        }
        const std::string key = json_string(line, at);
        at = line.find(':', at) + 1;
        if (line[at] == '"') {
            fields[key] = json_string(line, at);
        } else {
            // A bare value runs to the comma or brace after it and stays text:
            // {"t":1.5,"host":true} gives "1.5" and "true".
            const auto end = line.find_first_of(",}", at);
            fields[key] = std::string(line.substr(at, end - at));
            at = end;
        }
    }
    return fields;
}

}  // namespace

// trace_ is declared ahead of host_, so it exists when the host is given its address and outlives
// the host.
Bench::Bench(BenchSetup setup)
    : machine(std::move(setup.machine)),
      requests_per_second_(setup.requests_per_second),
      host_(script_of(setup.script), std::move(setup.shots), &trace_) {
    host_.set_input_source(setup.input);
}

int Bench::run(const services::Program& program) {
    const int code = services::run_program(machine, *this, program, requests_per_second_);
    shot_problems = host_.finish(machine);
    return code;
}

void Bench::record(platform::Machine& m, const platform::Event& event) {
    events.push_back({m.timer.now(), event});
    host_.record(m, event);
}

std::vector<TraceLine> parse_trace(std::string_view jsonl) {
    std::vector<TraceLine> lines;
    std::size_t at = 0;
    while (at < jsonl.size()) {
        const auto end = jsonl.find('\n', at);
        const auto line = jsonl.substr(at, end == std::string_view::npos ? end : end - at);
        if (!line.empty()) {
            lines.push_back(parse_line(line));
        }
        at = end == std::string_view::npos ? jsonl.size() : end + 1;
    }
    return lines;
}

std::vector<TraceLine> trace_events(std::string_view jsonl, std::string_view name) {
    std::vector<TraceLine> found;
    for (auto& line : parse_trace(jsonl)) {
        // A line without "ev" gains an empty one here, which matches no event's name.
        if (line["ev"] == name) {
            found.push_back(std::move(line));
        }
    }
    return found;
}

std::string program_lines(std::string_view jsonl) {
    std::string kept;
    std::size_t at = 0;
    while (at < jsonl.size()) {
        // Without a final newline the search gives npos; the smaller value ends the last line at
        // the end of the text.
        const auto end = std::min(jsonl.find('\n', at), jsonl.size());
        const auto line = jsonl.substr(at, end - at);
        // The field's presence alone drops a line, whatever its value. The others are kept as
        // written, not rebuilt from their fields, so two runs can be compared as text.
        if (!line.empty() && !parse_line(line).contains("host")) {
            kept.append(line).append("\n");
        }
        at = end + 1;
    }
    return kept;
}

std::string text_at(const platform::Vga& vga, int row, int column, int length) {
    std::string text;
    for (int cell = 0; cell < length; ++cell) {
        platform::Glyph shown{};
        // Rows and columns count from 1, so row 1, column 1 starts at pixel (0, 0).
        const int left = (column - 1 + cell) * platform::kCellWidth;
        const int top = (row - 1) * platform::kCellHeight;
        for (int y = 0; y < platform::kCellHeight; ++y) {
            for (int x = 0; x < platform::kCellWidth; ++x) {
                if (vga.pixel(left + x, top + y) != 0) {
                    // The leftmost pixel is the top bit, as in the font: a row lit at 0 and 7 only
                    // gives 0x81.
                    shown[static_cast<std::size_t>(y)] |= static_cast<std::uint8_t>(0x80 >> x);
                }
            }
        }
        char found = '?';
        for (int ch = 0x20; ch < 0x7F; ++ch) {
            // All rows of the cell must equal the glyph's, and the lowest character code wins if
            // two look alike.
            if (platform::kFont8x16[static_cast<std::size_t>(ch)] == shown) {
                found = static_cast<char>(ch);
                break;
            }
        }
        text += found;
    }
    return text;
}

}  // namespace plim::test
