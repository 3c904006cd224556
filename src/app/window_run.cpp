#include "app/window_run.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <iostream>

#include "app/run_setup.h"
#include "game/driver.h"
#include "hosts/common/autoplayer.h"
#include "hosts/common/run_log.h"
#include "hosts/sdl/window_host.h"
#include "services/services.h"

namespace plim::app {
namespace {

constexpr int kUsageExit = 2;

// Hundredths of a second since the last local midnight.
std::int64_t local_time_of_day_hundredths() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    const int second = std::min(local.tm_sec, 59);  // a leap second counts as the one before
    return ((std::int64_t{local.tm_hour} * 60 + local.tm_min) * 60 + second) * 100 +
           milliseconds / 10;
}

sdl::Settings window_settings(const Options& options) {
    sdl::Settings settings;
    settings.scale_mode = options.scale_fit ? sdl::ScaleMode::Fit : sdl::ScaleMode::Whole;
    settings.window_scale = options.window_scale;
    settings.fullscreen = options.fullscreen;
    settings.sound = options.sound;
    settings.volume_percent = options.volume_percent;
    return settings;
}

}  // namespace

int run_window(const Options& options) {
    auto files = open_run_files(options);
    if (!files) {
        return kUsageExit;
    }
    platform::Machine machine(machine_setup(
        options, start_clock(options, files->script, local_time_of_day_hundredths())));
    hosts::Autoplayer autoplayer(options.autoplay_seed);
    realtime::PacedInput input{
        .schedule = hosts::InputSchedule(std::move(files->script.inputs),
                                         options.autoplay ? &autoplayer : nullptr),
        .player_moves_pointer = !options.autoplay,
    };
    hosts::RunLog log(files->trace_stream(), files->record_stream());
    const auto requests_per_second = options.requests_per_second;
    const sdl::WindowRun run = sdl::run_in_window(
        window_settings(options), machine, std::move(input), log,
        [&](platform::Machine& m, platform::Host& host) {
            return services::run_program(m, host, game::run_game, requests_per_second);
        });
    if (run.score) {
        std::cout << "score " << *run.score << "\n";
    }
    return check_run_files(options, *files, run.exit_code);
}

}  // namespace plim::app
