#include "app/window_run.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <iostream>
#include <optional>

#include "app/best_score_file.h"
#include "app/exit_codes.h"
#include "app/playing_field.h"
#include "app/run_setup.h"
#include "game/driver.h"
#include "hosts/common/autoplayer.h"
#include "hosts/common/run_log.h"
#include "hosts/sdl/window_host.h"
#include "services/services.h"

namespace plim::app {
namespace {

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
    settings.scale_mode = options.scale_fit ? picture::ScaleMode::Fit : picture::ScaleMode::Whole;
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
    hosts::RunLog log(files->trace_stream(), files->record_stream());
    std::optional<BestScoreFile> best_file;
    if (const auto path = BestScoreFile::default_path()) {
        best_file.emplace(*path, std::cerr);
    }
    std::optional<hosts::Autoplayer> autoplayer;
    const auto requests_per_second = options.requests_per_second;
    const sdl::WindowSession session{
        .make_game =
            [&](int number) {
                // The first game as the command line asks; each one played again with the
                // player's own input, from the local time of day as at the start.
                hosts::Script script = number == 0 ? std::move(files->script) : hosts::Script{};
                platform::Machine machine(machine_setup(
                    options, start_clock(options, script, local_time_of_day_hundredths())));
                if (options.autoplay) {
                    autoplayer.emplace(options.autoplay_seed, game_playing_field());
                }
                realtime::PacedInput input{
                    .schedule = hosts::InputSchedule(std::move(script.inputs),
                                                     autoplayer ? &*autoplayer : nullptr),
                    .player_moves_pointer = !options.autoplay,
                };
                return sdl::WindowGame{std::move(machine), std::move(input)};
            },
        .program =
            [&](platform::Machine& machine, platform::Host& host) {
                const services::ProgramEnd end = services::run_program_to_end(
                    machine, host, game::run_game, requests_per_second);
                return sdl::ProgramRun{end.exit_code, end.own_end};
            },
        // A recording holds one run of the program.
        .play_again = !options.once && !options.record,
        .auto_pause = options.auto_pause,
        .best_score = [&]() -> std::optional<int> {
            if (!best_file || best_file->best() == 0) {
                return std::nullopt;
            }
            return best_file->best();
        },
        .game_ended =
            [&](int number, int score, bool whole) {
                std::cout << "score " << score << std::endl;
                // Only a whole game that a person played counts.
                const bool by_a_person = !options.autoplay && !(number == 0 && options.script);
                if (best_file && whole && by_a_person) {
                    best_file->offer(score);
                }
            },
    };
    const sdl::WindowRun run = sdl::run_in_window(window_settings(options), log, session);
    return check_run_files(options, *files, run.exit_code);
}

}  // namespace plim::app
