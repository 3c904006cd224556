// Host time of one whole game's replay as the score server checks a day's game: a person's
// recording (tests/data/person_day_game.plim) played on the headless host in virtual time, the
// pictures read once beforehand, as the server keeps them.

#include <benchmark/benchmark.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "app/directory_disk.h"
#include "hosts/common/script.h"
#include "replay/replay.h"
#include "services/runtime.h"

namespace plim::app {
namespace {

// The game's pictures held in memory.
class PicturesInMemory final : public platform::Disk {
  public:
    explicit PicturesInMemory(const DirectoryDisk& directory) {
        for (const char* name : {"GRID4.PCX", "HAPPY.PCX"}) {
            if (auto bytes = directory.read(name)) {
                files_.emplace(name, std::move(*bytes));
            }
        }
    }

    std::optional<std::vector<std::byte>> read(std::string_view dos_name) const override {
        const auto file = files_.find(std::string(dos_name));
        return file == files_.end() ? std::nullopt : std::optional(file->second);
    }

  private:
    std::map<std::string, std::vector<std::byte>, std::less<>> files_;
};

std::optional<hosts::Script> person_recording() {
    std::ifstream file(PLIM_BENCH_RECORDING);
    std::stringstream text;
    text << file.rdbuf();
    auto parsed = hosts::parse_script(text.str());
    if (auto* script = std::get_if<hosts::Script>(&parsed)) {
        return std::move(*script);
    }
    return std::nullopt;
}

void WholeGameReplay(benchmark::State& state) {
    const auto script = person_recording();
    if (!script) {
        state.SkipWithError("the person's recording does not parse");
        return;
    }
    const auto pictures =
        std::make_shared<const PicturesInMemory>(DirectoryDisk(PLIM_BENCH_DATA_DIR));
    replay::Result result;
    for (auto _ : state) {
        result = replay::play(platform::MachineSetup{.environment = {}, .disk = pictures}, *script,
                              services::kDefaultRequestsPerSecond);
    }
    if (!result.whole_game) {
        state.SkipWithError("the replay is not one whole game");
        return;
    }
    state.counters["score"] = result.score;
    state.counters["replays_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(WholeGameReplay)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace plim::app

BENCHMARK_MAIN();
