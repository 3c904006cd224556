/*
 * Turns script text into a list of timed pointer moves and key presses, or into an error naming
 * the first line it cannot accept. Each line loses its comment and is split into words: the first
 * must be a time, the second picks the kind of input, and the rest are its arguments. Times are
 * built in whole nanoseconds, without floating point, so they are exact and can be compared
 * directly.
 */
#include "hosts/headless/script.h"

#include <charconv>
#include <sstream>

namespace plim::headless {
namespace {

// Runs of blanks give no empty words: "  1.5  key a" followed by a carriage return yields "1.5",
// "key" and "a".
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

// "12.5" fails because reading stops at the dot, and a number too large for int fails with a range
// error. "-3" succeeds and is left to the screen check.
bool parse_int(std::string_view text, int& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc{} && end == text.data() + text.size();
}

}  // namespace

std::string ScriptError::message() const {
    std::ostringstream out;
    out << "script line " << line << ": " << reason;
    return out.str();
}

// Leaves out untouched on failure. Signs and exponents are refused along with every other
// character that is not a digit or the one dot.
bool parse_seconds(std::string_view text, platform::Nanoseconds& out) {
    const auto dot = text.find('.');
    const std::string_view whole = text.substr(0, dot);
    const std::string_view fraction = dot == std::string_view::npos ? "" : text.substr(dot + 1);
    // An empty fraction is fine without a dot but not after one, which tells "5" from "5.". Nine
    // digits a side keep the result below 10^18 nanoseconds, within 64 bits, and the last decimal
    // worth one whole nanosecond.
    if (whole.empty() || whole.size() > 9 || fraction.size() > 9 ||
        (dot != std::string_view::npos && fraction.empty())) {
        return false;
    }
    for (const char ch : text.substr(0, dot)) {
        if (ch < '0' || ch > '9') {
            return false;
        }
    }
    for (const char ch : fraction) {
        if (ch < '0' || ch > '9') {
            return false;
        }
    }
    platform::Nanoseconds value = 0;
    for (const char ch : whole) {
        value = value * 10 + (ch - '0');
    }
    platform::Nanoseconds fraction_ns = 0;
    // For "1.05" the digit 0 adds nothing at 100000000 and the 5 adds 5 * 10000000, so the result
    // is 1050000000.
    platform::Nanoseconds place = platform::kNanosecondsPerSecond;
    for (const char ch : fraction) {
        place /= 10;
        fraction_ns += (ch - '0') * place;
    }
    out = value * platform::kNanosecondsPerSecond + fraction_ns;
    return true;
}

std::variant<Script, ScriptError> parse_script(std::string_view text) {
    Script script;
    int line_number = 0;
    std::size_t at = 0;
    // Empty text still makes one pass, over a single blank line, and gives an empty script.
    while (at <= text.size()) {
        const auto end = text.find('\n', at);
        std::string_view line = text.substr(at, end == std::string_view::npos ? end : end - at);
        at = end == std::string_view::npos ? text.size() + 1 : end + 1;
        ++line_number;
        // The cut comes before the split, so a comment may touch the last word, and a line with
        // only a comment counts as blank.
        if (const auto hash = line.find('#'); hash != std::string_view::npos) {
            line = line.substr(0, hash);
        }
        const auto words = split_words(line);
        if (words.empty()) {
            continue;
        }
        const auto fail = [&](std::string reason) { return ScriptError{line_number, std::move(reason)}; };
        ScriptEvent event;
        if (!parse_seconds(words[0], event.at)) {
            return fail("'" + std::string(words[0]) + "' is not a time in seconds");
        }
        // Comparing with the last event alone is enough, since the earlier ones are already in
        // order. Events at the same time are allowed and keep the order of their lines.
        if (!script.empty() && event.at < script.back().at) {
            return fail("time goes backwards");
        }
        if (words.size() >= 2 && words[1] == "move") {
            int x = 0;
            int y = 0;
            // The count is checked before the words are read; a missing coordinate, an extra word
            // and a fraction all get the same message.
            if (words.size() != 4 || !parse_int(words[2], x) || !parse_int(words[3], y)) {
                return fail("expected 'T move X Y' with whole pixel numbers");
            }
            if (x < 0 || x >= 640 || y < 0 || y >= 480) {
                return fail("the point lies off the 640 x 480 screen");
            }
            event.input = platform::PointerPosition{x, y};
        } else if (words.size() >= 2 && words[1] == "key") {
            if (words.size() != 3) {
                return fail("expected 'T key NAME'");
            }
            const auto key = platform::key_from_name(words[2]);
            if (!key) {
                return fail("unknown key '" + std::string(words[2]) +
                            "' (a letter, a digit, space, enter, escape, ctrl+break, pause or "
                            "ctrl+prtsc)");
            }
            event.input = *key;
        } else {
            return fail("expected 'move' or 'key' after the time");
        }
        // Only a line that passed all its checks gets here; an error returns without the events
        // read before it.
        script.push_back(std::move(event));
    }
    return script;
}

}  // namespace plim::headless
