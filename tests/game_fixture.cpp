/*
 * Plays a program through the headless host on a fresh machine and gathers its exit code, trace,
 * final machine and timed copies of the framebuffer in one result. The trace is written to a
 * string during the run and parsed only after it. The copies are made by an input source that
 * never gives any input: the host asks it when it next wants to act, and it uses that moment to
 * copy the screen.
 */
#include "game_fixture.h"

#include "fixture.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace plim::testing {

std::vector<TraceLine> parse_trace(const std::string& jsonl) {
    std::vector<TraceLine> lines;
    for (auto& fields : test::parse_trace(jsonl)) {
        TraceLine line;
        line.ev = fields["ev"];
        line.t = std::stod(fields["t"]);
        // Time and event name have members of their own, so the map keeps just the remaining
        // fields.
        fields.erase("ev");
        fields.erase("t");
        line.fields = std::move(fields);
        lines.push_back(std::move(line));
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
class Snapshotter final : public hosts::InputSource {
public:
    Snapshotter(const std::vector<double>& seconds, std::vector<platform::Framebuffer>& out)
        : out_(out) {
        for (const double t : seconds) {
            times_.push_back(static_cast<platform::Nanoseconds>(t * 1e9));
        }
    }
    platform::Nanoseconds next_action(platform::Nanoseconds now) const override {
        // The number of copies made so far is the index of the next time, so the times must be
        // given in ascending order and `out` must start empty.
        return out_.size() < times_.size() ? std::max(now, times_[out_.size()]) : platform::kForever;
    }
    std::optional<hosts::Input> act(const platform::Machine& machine) override {
        out_.push_back(machine.vga.framebuffer());
        return std::nullopt;
    }

private:
    std::vector<platform::Nanoseconds> times_;
    std::vector<platform::Framebuffer>& out_;
};

}  // namespace

GameRun run(const services::Program& program, const RunSetup& setup) {
    auto parsed = hosts::parse_script(setup.script);
    if (!std::holds_alternative<hosts::Script>(parsed)) {
        ADD_FAILURE() << std::get<hosts::ScriptError>(parsed).message();
        // A script that does not parse ends here with exit code 1; the program is not run.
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
    headless::HeadlessHost host(std::get<hosts::Script>(std::move(parsed)), {}, &trace);
    // The snapshotter writes into the result by reference, and the host keeps only a pointer to
    // the snapshotter, so both must stay in place until the program has ended.
    Snapshotter snapshotter(setup.snapshot_times, result.snapshots);
    host.set_input_source(&snapshotter);
    result.exit_code = services::run_program(result.machine, host, program);
    result.trace = parse_trace(trace.str());
    return result;
}

}  // namespace plim::testing
