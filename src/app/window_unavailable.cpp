// The window of a build without one (the WebAssembly build): it says so and runs nothing.

#include <iostream>

#include "app/exit_codes.h"
#include "app/window_run.h"

namespace plim::app {

int run_window(const Options& /*options*/, std::int64_t /*wall_speed*/) {
    std::cerr << "plim: this build has no window; run it with --headless\n";
    return kUsageExit;
}

}  // namespace plim::app
