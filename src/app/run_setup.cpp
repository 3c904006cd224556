#include "app/run_setup.h"

#include <cstdlib>
#include <iostream>

#include "app/directory_disk.h"

namespace plim::app {

platform::MachineSetup machine_setup(const Options& options, std::int64_t time_of_day_hundredths) {
    platform::MachineSetup setup;
    setup.disk = std::make_shared<DirectoryDisk>(options.data_dir.value_or(std::filesystem::path{}));
    setup.time_of_day_hundredths = time_of_day_hundredths;
    if (const char* comspec = std::getenv("COMSPEC")) {
        setup.environment["COMSPEC"] = comspec;
    }
    return setup;
}

bool open_trace(const Options& options, std::ofstream& trace) {
    if (!options.trace) {
        return true;
    }
    trace.open(*options.trace, std::ios::binary | std::ios::trunc);
    if (!trace) {
        std::cerr << "plim: cannot write the trace " << options.trace->string() << "\n";
        return false;
    }
    return true;
}

}  // namespace plim::app
