// What it costs a thread to sleep on a condition variable until a deadline and wake: the
// processor time of one sleep, which the window host's threads pay at every wake-up. On a
// virtual machine the timer behind each sleep is dear.

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

void SleepAndWake(benchmark::State& state) {
    std::mutex mutex;
    std::condition_variable wake;
    const auto sleep = std::chrono::microseconds(state.range(0));
    auto until = std::chrono::steady_clock::now();
    for (auto _ : state) {
        until += sleep;
        std::unique_lock lock(mutex);
        wake.wait_until(lock, until, [] { return false; });
    }
}
// 4 ms: the program's thread running ahead of the wall clock; 10.7 ms: an audio buffer.
BENCHMARK(SleepAndWake)->Arg(4000)->Arg(10667)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
