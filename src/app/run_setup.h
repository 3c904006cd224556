#pragma once
// What a run on either host starts from: the machine set up from the options, and the trace file.

#include <cstdint>
#include <fstream>

#include "app/options.h"
#include "platform/machine.h"

namespace plim::app {

// The data directory as the machine's disk, the environment's COMSPEC, the clock at the start.
platform::MachineSetup machine_setup(const Options& options, std::int64_t time_of_day_hundredths);

// Opens the --trace file, if one is asked for; false, after saying why, when it cannot be written.
bool open_trace(const Options& options, std::ofstream& trace);

}  // namespace plim::app
