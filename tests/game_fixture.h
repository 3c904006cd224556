#pragma once
// Runs game procedures, or the whole game, on the headless host and reads back what happened:
// the trace as parsed lines, the screen, the exit code.

#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/directory_disk.h"
#include "game/board.h"
#include "hosts/headless/headless_host.h"
#include "services/services.h"

namespace plim::testing {

// One line of the trace: the event name, its time and its other fields as text.
struct TraceLine {
    std::string ev;
    double t = 0;
    std::map<std::string, std::string> fields;
    double number(const std::string& name) const { return std::stod(fields.at(name)); }
};

std::vector<TraceLine> parse_trace(const std::string& jsonl);

struct GameRun {
    int exit_code = 0;
    std::vector<TraceLine> trace;
    platform::Machine machine;
    std::vector<platform::Framebuffer> snapshots;  // one for each of RunSetup::snapshot_times
    std::vector<TraceLine> events(const std::string& ev) const;
};

struct RunSetup {
    std::string script;                                         // script text
    std::int64_t clock_hundredths = platform::kNoonHundredths;  // the time of day at the start
    std::map<std::string, std::string> environment;
    bool with_pictures = true;  // the game's data directory, else an empty disk
    // Times (seconds) at which to copy the framebuffer: the screen after the last request that
    // began before each.
    std::vector<double> snapshot_times;
};

inline RunSetup without_pictures() {
    RunSetup setup;
    setup.with_pictures = false;
    return setup;
}
inline RunSetup with_script(std::string script) {
    RunSetup setup;
    setup.script = std::move(script);
    return setup;
}
inline RunSetup at_clock(std::int64_t hours, std::int64_t minutes, std::int64_t seconds) {
    RunSetup setup;
    setup.clock_hundredths = ((hours * 60 + minutes) * 60 + seconds) * 100;
    return setup;
}
inline RunSetup with_comspec(std::string comspec) {
    RunSetup setup;
    setup.environment["COMSPEC"] = std::move(comspec);
    return setup;
}

// Runs `program` to its end on a fresh machine.
GameRun run(const services::Program& program, const RunSetup& setup = {});

// The game's data directory in the build tree.
std::filesystem::path data_directory();

}  // namespace plim::testing
