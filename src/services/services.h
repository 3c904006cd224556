#pragma once
// Everything the program can call, in one place: the run-time and its services.

#include <cstdint>
#include <functional>

#include "services/clock.h"
#include "services/keyboard_wait.h"
#include "services/mouse.h"
#include "services/random_numbers.h"
#include "services/runtime.h"
#include "services/screen.h"
#include "services/shell.h"
#include "services/tone.h"

namespace plim::services {

struct Services {
    explicit Services(RunTime& rt)
        : runtime(rt),
          screen(rt),
          tone(rt),
          clock(rt),
          random(rt),
          shell(rt),
          keyboard(rt),
          mouse(rt) {}

    RunTime& runtime;
    Screen screen;
    Tone tone;
    Clock clock;
    RandomNumbers random;
    Shell shell;
    KeyboardWait keyboard;
    Mouse mouse;
};

using Program = std::function<void(Services&)>;

// Runs the program on the machine until it ends, and gives its exit code and whether it came to
// its own end. A program that returns ends as through the end operation.
ProgramEnd run_program_to_end(platform::Machine& machine, platform::Host& host,
                              const Program& program,
                              std::int64_t requests_per_second = kDefaultRequestsPerSecond);

// The same, giving only the exit code.
int run_program(platform::Machine& machine, platform::Host& host, const Program& program,
                std::int64_t requests_per_second = kDefaultRequestsPerSecond);

}  // namespace plim::services
