#pragma once
// What a run starts from on either host: the files the options name (script, trace, recording),
// the clock at the start and the machine set up from them.

#include <cstdint>
#include <fstream>
#include <optional>

#include "app/options.h"
#include "app/run_plan.h"
#include "hosts/common/script.h"
#include "platform/machine.h"

namespace plim::app {

struct RunFiles {
    hosts::Script script;
    // The run's clock, day and speed, from the options and the script.
    RunPlan plan;
    std::ofstream trace;
    std::ofstream record;
    std::ostream* trace_stream() { return trace.is_open() ? &trace : nullptr; }
    std::ostream* record_stream() { return record.is_open() ? &record : nullptr; }
};

// Reads the script and opens the trace and the recording that the options ask for; nothing,
// after saying why in one line, when a file cannot be read or written or the script does not
// go with the options (`plan_run`).
std::optional<RunFiles> open_run_files(const Options& options);

// The data directory as the machine's disk, the environment's COMSPEC, the clock at the start.
platform::MachineSetup machine_setup(const Options& options, std::int64_t time_of_day_hundredths);

// Says in one line when the trace or the recording could not be written to the end; gives the
// exit code, `exit_code` made 1 where it was 0 and a file is incomplete.
int check_run_files(const Options& options, RunFiles& files, int exit_code);

}  // namespace plim::app
