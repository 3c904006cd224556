#include "services/services.h"

namespace plim::services {

int run_program(platform::Machine& machine, platform::Host& host, const Program& program,
                std::int64_t requests_per_second) {
    RunTime runtime(machine, host, requests_per_second);
    Services services(runtime);
    try {
        program(services);
        runtime.end();
    } catch (const ProgramEnd& end) {
        return end.exit_code;
    }
}

}  // namespace plim::services
