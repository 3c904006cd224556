#pragma once
// The input script of a run: one event a line, "T move X Y" or "T key NAME", T in seconds of
// emulated time since the start, never decreasing; '#' starts a comment. A recording begins with
// a line "clock HH:MM:SS.hh", the time of day at its start.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "hosts/common/input.h"

namespace plim::hosts {

struct Script {
    std::optional<std::int64_t> clock_hundredths;  // from a "clock" line
    std::vector<TimedInput> inputs;
};

struct ScriptError {
    int line = 0;
    std::string reason;
    std::string message() const;
};

// The events of the script text, or the first malformed line.
std::variant<Script, ScriptError> parse_script(std::string_view text);

// The script line of an input, with its line end.
std::string script_line(const TimedInput& input);

}  // namespace plim::hosts
