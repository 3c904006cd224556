#pragma once
// The input script of a run: one event a line, "T move X Y" or "T key NAME", T in seconds of
// emulated time since the start, never decreasing; '#' starts a comment. A recording begins with
// its header: a line "clock HH:MM:SS.hh", the time of day at its start, then "daily YYYY-MM-DD"
// for a day's game, "speed N" for a game played at other than the default speed (emulated
// requests a second), "played YYYY-MM-DD HH:MM" for the local time at which the game started and
// "player NAME" for who played it, "wall-speed N" for a test's game on a wall clock N times
// faster than the system's and "pointer mouse" or "pointer touch" for what moved the pointer;
// each header line comes once, before the events, and each may be missing. The text is UTF-8 with
// no NUL byte.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "hosts/common/calendar_date.h"
#include "hosts/common/input.h"

namespace plim::hosts {

// The speeds a game may be played at, in emulated requests a second: the command line's and a
// recording's alike.
inline constexpr std::int64_t kSlowestSpeed = 1;
inline constexpr std::int64_t kFastestSpeed = 1'000'000'000;
// How many times faster than the system's clock a real-time host's wall clock may run for a test
// (1 is the system's own pace): a recording's "wall-speed" and the test's setting alike.
inline constexpr std::int64_t kSlowestWallSpeed = 2;
inline constexpr std::int64_t kFastestWallSpeed = 64;

// What moved a game's pointer: a mouse, or a finger on a touch screen.
enum class PointerKind { Mouse, Touch };

// What a recording says of its game besides its start clock.
struct RecordingHeader {
    std::optional<CalendarDate> daily;                // the day's game of this date
    std::optional<std::int64_t> requests_per_second;  // played at this speed
    std::optional<DateAndTime> played;                // started at this local time
    std::optional<std::string> player;                // who played it
    // Played on a wall clock that ran this many times too fast: a test's game, never a person's.
    std::optional<std::int64_t> wall_speed;
    std::optional<PointerKind> pointer;  // what moved the pointer

    friend bool operator==(const RecordingHeader&, const RecordingHeader&) = default;
};

struct Script {
    std::optional<std::int64_t> clock_hundredths;  // from a "clock" line
    RecordingHeader header;
    std::vector<TimedInput> inputs;

    friend bool operator==(const Script&, const Script&) = default;
};

struct ScriptError {
    int line = 0;
    std::string reason;
    std::string message() const;
};

// The events of the script text, or the first malformed line.
std::variant<Script, ScriptError> parse_script(std::string_view text);

// The header lines after the clock line, each with its line end: none for an ordinary game.
std::string header_lines(const RecordingHeader& header);

// The script line of an input, with its line end.
std::string script_line(const TimedInput& input);

// The script as a recording writes it: its clock line, its header lines and one line an input,
// with no comment; it parses back to the same script.
std::string recording_text(const Script& script);

}  // namespace plim::hosts
