#include "services/services.h"

namespace plim::services {

ProgramEnd run_program_to_end(platform::Machine& machine, platform::Host& host,
                              const Program& program, std::int64_t requests_per_second) {
    RunTime runtime(machine, host, requests_per_second);
    Services services(runtime);
    try {
        // The host sees the machine before the first request: a shot at the start shows it so.
        runtime.wait(machine.timer.now(), platform::Wake::AtDeadline);
        program(services);
        runtime.end();
    } catch (const ProgramEnd& end) {
        return end;
    }
}

int run_program(platform::Machine& machine, platform::Host& host, const Program& program,
                std::int64_t requests_per_second) {
    return run_program_to_end(machine, host, program, requests_per_second).exit_code;
}

}  // namespace plim::services
