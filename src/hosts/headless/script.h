#pragma once
// The input script of a headless run: one event a line, "T move X Y" or "T key NAME", T in
// seconds of emulated time since the start, never decreasing; '#' starts a comment.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/timer.h"

namespace plim::headless {

struct ScriptEvent {
    platform::Nanoseconds at = 0;
    std::variant<platform::PointerPosition, platform::Key> input;
};

struct ScriptError {
    int line = 0;
    std::string reason;
    std::string message() const;
};

using Script = std::vector<ScriptEvent>;

// The events of the script text, or the first malformed line.
std::variant<Script, ScriptError> parse_script(std::string_view text);

// Seconds as written in a script or an option ("12", "0.25"), in nanoseconds; false if malformed.
bool parse_seconds(std::string_view text, platform::Nanoseconds& out);

}  // namespace plim::headless
