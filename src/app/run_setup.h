#pragma once
// What a run starts from on either host: the files the options name (script, trace, recording),
// the clock at the start and the machine set up from them.

#include <cstdint>
#include <fstream>
#include <optional>

#include "app/options.h"
#include "hosts/common/script.h"
#include "platform/machine.h"

namespace plim::app {

struct RunFiles {
    hosts::Script script;
    // The day's game the run plays: --daily's date (today's local date where it names none), or
    // the date that the script's header names.
    std::optional<hosts::CalendarDate> daily;
    std::ofstream trace;
    std::ofstream record;
    std::ostream* trace_stream() { return trace.is_open() ? &trace : nullptr; }
    std::ostream* record_stream() { return record.is_open() ? &record : nullptr; }
};

// Reads the script and opens the trace and the recording that the options ask for; nothing,
// after saying why in one line, when a file cannot be read or written, the script's clock line
// meets a --clock or a --daily, or its speed line a --speed.
std::optional<RunFiles> open_run_files(const Options& options);

// The clock the run's games start at unless a script says its own: --clock's, or the day's
// game's.
std::optional<std::int64_t> given_clock(const Options& options, const RunFiles& files);
// The speed of the run's games: the script's header's, else --speed's.
std::int64_t run_speed(const Options& options, const RunFiles& files);

// The data directory as the machine's disk, the environment's COMSPEC, the clock at the start.
platform::MachineSetup machine_setup(const Options& options, std::int64_t time_of_day_hundredths);

// Says in one line when the trace or the recording could not be written to the end; gives the
// exit code, `exit_code` made 1 where it was 0 and a file is incomplete.
int check_run_files(const Options& options, RunFiles& files, int exit_code);

}  // namespace plim::app
