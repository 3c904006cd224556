#pragma once
// The virtual-time host: the clock moves only when the program spends or waits time, so a whole
// game runs in a moment and is repeatable to the bit. Input comes from a script and from an input
// source; output is a trace, a recording and screenshots.

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "hosts/common/input.h"
#include "hosts/common/input_schedule.h"
#include "hosts/common/run_log.h"
#include "hosts/common/script.h"
#include "platform/host.h"

namespace plim::headless {

struct ShotRequest {
    std::optional<platform::Nanoseconds> at;  // nothing: at the end of the program
    std::filesystem::path file;
};

class HeadlessHost final : public platform::Host {
  public:
    // A recording starts with `header` after its clock line.
    HeadlessHost(hosts::Script script, std::vector<ShotRequest> shots, std::ostream* trace,
                 std::ostream* recording = nullptr, hosts::RecordingHeader header = {});

    void set_input_source(hosts::InputSource* source) { input_.set_source(source); }

    void run_until(platform::Machine& machine, platform::Nanoseconds deadline,
                   platform::Wake wake) override;
    void record(platform::Machine& machine, const platform::Event& event) override;
    // The next scripted or generated input, or the next timed shot.
    platform::Nanoseconds quiet_until(const platform::Machine& machine) const override;

    // Takes the shots still due (the end shots among them) and flushes the trace and the
    // recording. Returns the problems met writing files, one line each.
    std::vector<std::string> finish(const platform::Machine& machine);
    // The game's score as last reported, 0 until it reports one.
    int score() const { return log_.score(); }

  private:
    // When the next timed shot is due; kForever when none is.
    platform::Nanoseconds next_shot_time() const;
    void take_shots_due(const platform::Machine& machine, platform::Nanoseconds t);

    hosts::InputSchedule input_;
    std::vector<ShotRequest> shots_;  // timed ones sorted by time, end ones last
    std::size_t next_shot_ = 0;
    hosts::RunLog log_;
    std::vector<std::string> problems_;
};

}  // namespace plim::headless
