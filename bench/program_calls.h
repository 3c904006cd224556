#pragma once
// Runs a benchmark's calls one an iteration inside one program on the headless host, on a screen
// set up as the game sets it up, and reports the emulated time that a call spends beside its host
// time.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>

#include "hosts/headless/headless_host.h"
#include "platform/machine.h"
#include "services/services.h"

namespace plim::bench {

inline void run_calls(benchmark::State& state,
                      const std::function<void(services::Services&, int call)>& draw) {
    platform::Machine machine;
    headless::HeadlessHost host({}, {}, nullptr);
    services::run_program(machine, host, [&](services::Services& system) {
        system.screen.set_graphics_mode();
        system.screen.set_window({0, 0}, {640, 480});
        const platform::Nanoseconds start = system.runtime.now();
        int call = 0;
        for (auto _ : state) {
            draw(system, call++);
        }
        const double emulated_ns = static_cast<double>(system.runtime.now() - start);
        state.counters["emulated_ms_per_call"] = emulated_ns / 1e6 / std::max(call, 1);
    });
}

}  // namespace plim::bench
