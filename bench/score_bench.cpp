// Host time of the score redraw after a hit: `ShowScore` clears the score box and draws the new
// score line in big letters. The score alternates, so that every call draws other digits.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "game/score.h"
#include "program_calls.h"

namespace plim::game {
namespace {

void ShowScoreAfterHit(benchmark::State& state) {
    bench::run_calls(state, [](services::Services& system, int call) {
        ShowScore(system, static_cast<std::int16_t>(call % 2 == 0 ? 150 : 160));
    });
}
BENCHMARK(ShowScoreAfterHit)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace plim::game

BENCHMARK_MAIN();
