#include "game_fixture.h"

#include <algorithm>
#include <regex>

#include <gtest/gtest.h>

namespace plim::testing {

std::vector<TraceLine> parse_trace(const std::string& jsonl) {
    static const std::regex kField("\"([a-z]+)\":(\"((?:[^\"\\\\]|\\\\.)*)\"|[-0-9.e+]+)");
    std::vector<TraceLine> lines;
    std::istringstream in(jsonl);
    for (std::string line; std::getline(in, line);) {
        TraceLine parsed;
        for (auto it = std::sregex_iterator(line.begin(), line.end(), kField);
             it != std::sregex_iterator(); ++it) {
            const std::string name = (*it)[1];
            const std::string value = (*it)[3].matched ? (*it)[3].str() : (*it)[2].str();
            if (name == "ev") {
                parsed.ev = value;
            } else if (name == "t") {
                parsed.t = std::stod(value);
            } else {
                parsed.fields[name] = value;
            }
        }
        lines.push_back(std::move(parsed));
    }
    return lines;
}

std::vector<TraceLine> GameRun::events(const std::string& ev) const {
    std::vector<TraceLine> selected;
    for (const auto& line : trace) {
        if (line.ev == ev) {
            selected.push_back(line);
        }
    }
    return selected;
}

std::filesystem::path data_directory() { return PLIM_TEST_DATA_DIR; }

namespace {

// Copies the framebuffer when the clock reaches each of the given times.
class Snapshotter final : public headless::InputSource {
public:
    Snapshotter(const std::vector<double>& seconds, std::vector<platform::Framebuffer>& out)
        : out_(out) {
        for (const double t : seconds) {
            times_.push_back(static_cast<platform::Nanoseconds>(t * 1e9));
        }
    }
    platform::Nanoseconds next_action(platform::Nanoseconds now) const override {
        return out_.size() < times_.size() ? std::max(now, times_[out_.size()]) : platform::kForever;
    }
    void act(platform::Machine& machine) override { out_.push_back(machine.vga.framebuffer()); }

private:
    std::vector<platform::Nanoseconds> times_;
    std::vector<platform::Framebuffer>& out_;
};

}  // namespace

GameRun run(const services::Program& program, const RunSetup& setup) {
    auto parsed = headless::parse_script(setup.script);
    if (!std::holds_alternative<headless::Script>(parsed)) {
        ADD_FAILURE() << std::get<headless::ScriptError>(parsed).message();
        return GameRun{1, {}, platform::Machine{}, {}};
    }
    platform::MachineSetup machine_setup;
    machine_setup.time_of_day_hundredths = setup.clock_hundredths;
    machine_setup.environment = setup.environment;
    if (setup.with_pictures) {
        machine_setup.disk = std::make_shared<app::DirectoryDisk>(data_directory());
    }
    GameRun result{0, {}, platform::Machine(machine_setup), {}};
    std::ostringstream trace;
    headless::HeadlessHost host(std::get<headless::Script>(std::move(parsed)), {}, &trace);
    Snapshotter snapshotter(setup.snapshot_times, result.snapshots);
    host.set_input_source(&snapshotter);
    result.exit_code = services::run_program(result.machine, host, program);
    result.trace = parse_trace(trace.str());
    return result;
}

}  // namespace plim::testing
