// Host time of one big-letter call, for the two ways the game draws big letters: the score line
// ("Score  150" at scale 2 in filled squares) and a title letter (scale 6 in filled discs).

#include <benchmark/benchmark.h>

#include "letters/big_text.h"
#include "program_calls.h"

namespace plim::letters {
namespace {

void ScoreLine(benchmark::State& state) {
    bench::run_calls(state, [](services::Services& system, int) {
        DrawBigText(system, "Score  150", {.scale = 2, .colour = 15, .style = 1},
                    {.left = 415, .top = 440});
    });
}
BENCHMARK(ScoreLine)->Unit(benchmark::kMicrosecond);

void TitleLetter(benchmark::State& state) {
    // Colours take turns, so that every disc is filled again as on a fresh hole.
    bench::run_calls(state, [](services::Services& system, int call) {
        DrawBigText(system, "Z",
                    {.scale = 6, .colour = static_cast<float>(5 + call % 2), .style = 12},
                    {.left = 113, .top = 135});
    });
}
BENCHMARK(TitleLetter)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace plim::letters

BENCHMARK_MAIN();
