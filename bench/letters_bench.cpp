// Host time of one big-letter call, for the two ways the game draws big letters: the score line
// ("Score  150" at scale 2 in filled squares) and a title letter (scale 6 in filled discs). Each
// runs on the headless host; the emulated time a call spends is reported beside it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <string_view>

#include "hosts/headless/headless_host.h"
#include "letters/big_text.h"
#include "platform/machine.h"
#include "services/services.h"

namespace plim::letters {
namespace {

// Runs `draw` once an iteration inside one program on a screen set up as the game sets it up.
void run_calls(benchmark::State& state, const std::function<void(services::Services&, int)>& draw) {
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

void ScoreLine(benchmark::State& state) {
    run_calls(state, [](services::Services& system, int) {
        DrawBigText(system, "Score  150", 2, 15, 1, 440, 415);
    });
}
BENCHMARK(ScoreLine)->Unit(benchmark::kMicrosecond);

void TitleLetter(benchmark::State& state) {
    // Colours take turns, so that every disc is filled again as on a fresh hole.
    run_calls(state, [](services::Services& system, int call) {
        DrawBigText(system, "Z", 6, static_cast<float>(5 + call % 2), 12, 135, 113);
    });
}
BENCHMARK(TitleLetter)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace plim::letters

BENCHMARK_MAIN();
