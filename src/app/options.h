#pragma once
// The command line of plim.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "hosts/common/run_request.h"
#include "hosts/headless/headless_host.h"
#include "hosts/picture/picture_layout.h"
#include "platform/timer.h"

namespace plim::app {

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    // --clock, --daily [YYYY-MM-DD], --autoplay with --autoplay-seed, --speed.
    hosts::RunRequest run;
    std::optional<std::filesystem::path> script;
    std::optional<std::filesystem::path> trace;
    std::optional<std::filesystem::path> record;
    std::vector<headless::ShotRequest> shots;
    std::optional<std::filesystem::path> data_dir;
    // The window (without --headless). What is not given here is as the settings file keeps it.
    std::optional<picture::ScaleMode> scale;  // --scale fit, whole or N
    std::optional<int> window_scale;          // --scale N: the window N times 640 x 480
    bool fullscreen = false;                  // --fullscreen
    bool sound = true;                        // --nosound: no audio device at all
    bool once = false;       // --once: the process ends with the program, no play again
    bool auto_pause = true;  // --no-auto-pause: minimised or unfocused, play goes on
    bool scores = false;     // --scores: list the best games kept and exit
    // --watch FILE|best|N, or a replay file as the sole argument: the replay to watch
    std::optional<std::string> watch;
    std::optional<int> volume_percent;  // --volume 0-100
};

// How the command line names what sets the clock, the day and the speed.
inline const hosts::RequestWords kCommandLineWords{"--clock", "--daily", "--speed"};

// The clock of a headless run that neither its request nor its script sets.
inline constexpr std::int64_t kHeadlessClockHundredths = platform::kNoonHundredths;

struct UsageError {
    std::string message;
};

std::variant<Options, UsageError> parse_options(const std::vector<std::string>& arguments);

// The text of --help.
std::string usage_text();

// The environment variable that runs the window's wall clock a whole number of times faster than
// the system's, for the tests alone: a whole game in real time in a fraction of its length, on
// the same emulated time. No option and no word of it in the help.
inline constexpr char kWallSpeedVariable[] = "PLIM_TEST_WALL_SPEED";

// The wall clock's speed that the variable's value asks for: 1 where it is unset or empty.
std::variant<std::int64_t, UsageError> parse_wall_speed(const char* value);

}  // namespace plim::app
