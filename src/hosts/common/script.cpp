/*
 * Reads a script's text into a Script and writes one back as text. The parser takes a line at a
 * time: it checks the bytes, cuts the comment, splits the words, then matches a header keyword or
 * reads a timed event, and the first bad line ends it with its number and the reason. Header lines
 * come before the events, and events never go back in time. RunLog builds its recordings from the
 * same header_lines and script_line, so a change to the format must be made in both the reading
 * and the writing half.
 */
#include "hosts/common/script.h"

#include <charconv>
#include <cstdio>
#include <sstream>

#include "hosts/common/time_text.h"

namespace plim::hosts {
namespace {

// Carriage returns separate words as blanks do, so lines ending in \r\n read like those ending in
// \n. The words are views into the line, valid only as long as the script's text.
std::vector<std::string_view> split_words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        const auto start = line.find_first_not_of(" \t\r", at);
        if (start == std::string_view::npos) {
            break;
        }
        const auto end = line.find_first_of(" \t\r", start);
        words.push_back(line.substr(start, end == std::string_view::npos ? end : end - start));
        at = end == std::string_view::npos ? line.size() : end;
    }
    return words;
}

// A word of the line in quotes, for a message.
std::string quoted(std::string_view word) {
    std::string text(1, '\'');
    text.append(word);
    text.push_back('\'');
    return text;
}

// Why the line is not text a script may hold, if it is not: a NUL byte or a byte outside UTF-8's
// shortest encodings of code points (no surrogates, nothing past U+10FFFF).
std::optional<std::string> unreadable(std::string_view line) {
    std::size_t at = 0;
    while (at < line.size()) {
        const auto lead = static_cast<unsigned char>(line[at]);
        if (lead == 0) {
            return "a NUL byte at column " + std::to_string(at + 1);
        }
        std::size_t length = 1;
        char32_t code = lead;
        // The smallest code point that needs this length; a lower result is an overlong form. E0
        // 80 AF decodes to 0x2F, below 0x800, and is refused.
        char32_t least = 0;
        if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
            least = 0x10000;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            length = 3;
            code = lead & 0x0F;
            least = 0x800;
        } else if (lead >= 0xC2 && lead < 0xE0) {
            length = 2;
            code = lead & 0x1F;
            least = 0x80;
        } else if (lead >= 0x80) {
            // A continuation byte without a lead (80 to BF), C0, C1 and F5 to FF start no
            // character; length 0 carries the failure to the test below.
            length = 0;
        }
        for (std::size_t i = 1; length != 0 && i < length; ++i) {
            // Past the end of the line the byte reads as 0, which is no continuation byte, so a
            // character cut short fails too.
            const auto next = at + i < line.size() ? static_cast<unsigned char>(line[at + i]) : 0;
            if ((next & 0xC0) != 0x80) {
                length = 0;
            } else {
                // Each continuation byte adds six bits: C3 A9 gives 0x03, then 0x03 * 64 + 0x29 =
                // 0xE9.
                code = (code << 6) | (next & 0x3F);
            }
        }
        // The upper bound is still needed for lead F4: F4 90 80 80 decodes to 0x110000.
        if (length == 0 || code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            // The column counts bytes from 1, not characters.
            return "a byte at column " + std::to_string(at + 1) + " is not UTF-8 text";
        }
        at += length;
    }
    return std::nullopt;
}

// The number must fill the whole word: "12x" stops after 12 and fails, as do a leading plus sign
// and a value too large for the type.
template <typename Number>
bool parse_whole(std::string_view text, Number& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc{} && end == text.data() + text.size();
}

}  // namespace

std::string ScriptError::message() const {
    std::ostringstream out;
    out << "script line " << line << ": " << reason;
    return out.str();
}

std::variant<Script, ScriptError> parse_script(std::string_view text) {
    Script script;
    int line_number = 0;
    std::size_t at = 0;
    // With <=, the piece after a final newline is still visited, as an empty line that is skipped.
    // The last piece sets `at` to size + 1, which ends the loop: "a\nb" visits 0, then 2, then
    // stops at 4.
    while (at <= text.size()) {
        const auto end = text.find('\n', at);
        std::string_view line = text.substr(at, end == std::string_view::npos ? end : end - at);
        at = end == std::string_view::npos ? text.size() + 1 : end + 1;
        ++line_number;
        // Checked before the comment is cut, so unreadable bytes are refused in comments as well.
        if (auto reason = unreadable(line)) {
            return ScriptError{line_number, std::move(*reason)};
        }
        // A '#' cuts the line wherever it stands, even inside a player's name.
        if (const auto hash = line.find('#'); hash != std::string_view::npos) {
            line = line.substr(0, hash);
        }
        const auto words = split_words(line);
        if (words.empty()) {
            continue;
        }
        const auto fail = [&](std::string reason) {
            return ScriptError{line_number, std::move(reason)};
        };
        if (words[0] == "clock") {
            // The header keywords below share this test: inputs already read mean the line comes
            // too late, and a field already set means it is a repeat. Among themselves, header
            // lines may come in any order.
            if (words.size() != 2 || !script.inputs.empty() || script.clock_hundredths) {
                return fail("a 'clock HH:MM:SS.hh' line comes once, before the events");
            }
            script.clock_hundredths = parse_clock(words[1]);
            if (!script.clock_hundredths) {
                return fail(quoted(words[1]) + " is not a time of day HH:MM:SS.hh");
            }
            continue;
        }
        if (words[0] == "daily") {
            if (words.size() != 2 || !script.inputs.empty() || script.header.daily) {
                return fail("a 'daily YYYY-MM-DD' line comes once, before the events");
            }
            script.header.daily = parse_date(words[1]);
            if (!script.header.daily) {
                return fail(quoted(words[1]) + " is not a date YYYY-MM-DD");
            }
            continue;
        }
        if (words[0] == "speed") {
            std::int64_t speed = 0;
            if (words.size() != 2 || !script.inputs.empty() || script.header.requests_per_second) {
                return fail("a 'speed N' line comes once, before the events");
            }
            // The header is set only once the number has both parsed and passed its range, ends
            // included.
            if (!parse_whole(words[1], speed) || speed < kSlowestSpeed || speed > kFastestSpeed) {
                return fail(quoted(words[1]) + " is not a whole number of requests a second, " +
                            std::to_string(kSlowestSpeed) + " to " + std::to_string(kFastestSpeed));
            }
            script.header.requests_per_second = speed;
            continue;
        }
        if (words[0] == "played") {
            if (words.size() != 3 || !script.inputs.empty() || script.header.played) {
                return fail("a 'played YYYY-MM-DD HH:MM' line comes once, before the events");
            }
            script.header.played = parse_date_and_time(words[1], words[2]);
            if (!script.header.played) {
                // The blank between date and time split them into two words; they are joined again
                // so that the message shows both.
                return fail(quoted(std::string(words[1]) + " " + std::string(words[2])) +
                            " is not a date and time YYYY-MM-DD HH:MM");
            }
            continue;
        }
        if (words[0] == "player") {
            // A name may hold spaces, so there is no upper limit on the words here.
            if (words.size() < 2 || !script.inputs.empty() || script.header.player) {
                return fail("a 'player NAME' line comes once, before the events");
            }
            std::string name(words[1]);
            // The words are joined by single spaces, so a run of blanks or tabs inside a name
            // shrinks to one space.
            for (std::size_t i = 2; i < words.size(); ++i) {
                name.append(" ").append(words[i]);
            }
            script.header.player = std::move(name);
            continue;
        }
        if (words[0] == "wall-speed") {
            std::int64_t speed = 0;
            if (words.size() != 2 || !script.inputs.empty() || script.header.wall_speed) {
                return fail("a 'wall-speed N' line comes once, before the events");
            }
            if (!parse_whole(words[1], speed) || speed < kSlowestWallSpeed ||
                speed > kFastestWallSpeed) {
                return fail(quoted(words[1]) + " is not a whole number " +
                            std::to_string(kSlowestWallSpeed) + " to " +
                            std::to_string(kFastestWallSpeed));
            }
            script.header.wall_speed = speed;
            continue;
        }
        if (words[0] == "pointer") {
            if (words.size() != 2 || !script.inputs.empty() || script.header.pointer) {
                return fail(
                    "a 'pointer mouse' or 'pointer touch' line comes once, before the events");
            }
            if (words[1] == "mouse") {
                script.header.pointer = PointerKind::Mouse;
            } else if (words[1] == "touch") {
                script.header.pointer = PointerKind::Touch;
            } else {
                return fail(quoted(words[1]) + " is neither 'mouse' nor 'touch'");
            }
            continue;
        }
        TimedInput event;
        // Whatever is not a header keyword must start with a time, so a misspelt keyword is
        // reported here as a bad time.
        if (!parse_seconds(words[0], event.at)) {
            return fail(quoted(words[0]) + " is not a time in seconds");
        }
        // Equal times are allowed, and inputs of the same moment stay in the order of their lines.
        if (!script.inputs.empty() && event.at < script.inputs.back().at) {
            return fail("time goes backwards");
        }
        if (words.size() >= 2 && words[1] == "move") {
            int x = 0;
            int y = 0;
            if (words.size() != 4 || !parse_whole(words[2], x) || !parse_whole(words[3], y)) {
                return fail("expected 'T move X Y' with whole pixel numbers");
            }
            // The last pixel is 639, 479; a point at 640 or 480 is already outside.
            if (x < 0 || x >= 640 || y < 0 || y >= 480) {
                return fail("the point lies off the 640 x 480 screen");
            }
            event.input = platform::PointerPosition{x, y};
        } else if (words.size() >= 2 && words[1] == "key") {
            if (words.size() != 3) {
                return fail("expected 'T key NAME'");
            }
            // The whole Key is stored, and script_line later writes its name, so that name has to
            // be one key_from_name accepts.
            const auto key = platform::key_from_name(words[2]);
            if (!key) {
                return fail("unknown key '" + std::string(words[2]) +
                            "' (a letter, a digit, space, enter, escape, ctrl+break, pause, "
                            "ctrl+prtsc, a modifier or another key's name in lower case)");
            }
            event.input = *key;
        } else {
            return fail("expected 'move' or 'key' after the time");
        }
        script.inputs.push_back(std::move(event));
    }
    return script;
}

// A field that is not set writes no line, so an empty header gives an empty text.
std::string header_lines(const RecordingHeader& header) {
    std::string lines;
    if (header.daily) {
        lines += "daily " + date_text(*header.daily) + "\n";
    }
    if (header.requests_per_second) {
        lines += "speed " + std::to_string(*header.requests_per_second) + "\n";
    }
    if (header.played) {
        lines += "played " + date_and_time_text(*header.played) + "\n";
    }
    if (header.player) {
        lines += "player " + *header.player + "\n";
    }
    if (header.wall_speed) {
        lines += "wall-speed " + std::to_string(*header.wall_speed) + "\n";
    }
    if (header.pointer) {
        // This line must stay last, and keep these exact words: RunLog::start_recording counts
        // back from the end of the text to find "mouse", and pointer_touched overwrites it in
        // place.
        lines += header.pointer == PointerKind::Touch ? "pointer touch\n" : "pointer mouse\n";
    }
    return lines;
}

// The line has the shape parse_script expects, a time and then "move X Y" or "key NAME", and ends
// in a newline.
std::string script_line(const TimedInput& input) {
    std::string line = seconds_text(input.at);
    if (const auto* position = std::get_if<platform::PointerPosition>(&input.input)) {
        line += " move " + std::to_string(position->x) + " " + std::to_string(position->y);
    } else {
        line += " key " + std::get<platform::Key>(input.input).name;
    }
    return line + "\n";
}

// The clock and header go before the inputs, since parse_script refuses them after an event.
// Comments and blank lines of a parsed script are not in the Script, so they do not come back.
std::string recording_text(const Script& script) {
    std::string text;
    if (script.clock_hundredths) {
        text = "clock " + clock_text(*script.clock_hundredths) + "\n";
    }
    text += header_lines(script.header);
    for (const auto& input : script.inputs) {
        text += script_line(input);
    }
    return text;
}

}  // namespace plim::hosts
