#include "app/window_module.h"

#include <chrono>
#include <ctime>
#include <iostream>
#include <optional>

#include "app/exit_codes.h"
#include "app/game_recipe.h"
#include "app/kept_games.h"
#include "app/run_setup.h"
#include "hosts/common/local_time.h"
#include "hosts/common/run_log.h"
#include "hosts/files/settings_file.h"
#include "hosts/files/window_score_shelf.h"
#include "hosts/sdl/window_host.h"

namespace plim::app {
namespace {

// The local time now, by the system's clock and its time zone.
hosts::LocalMoment local_moment_now() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    return hosts::local_moment(milliseconds, static_cast<int>(local.tm_gmtoff / 60));
}

// The settings kept from the runs before, and the command line's for this run over them. On a
// sped-up wall clock there is no sound, as with --nosound: the speaker's timeline follows the
// audio device, which plays at the system's pace.
sdl::Settings window_settings(const Options& options, const realtime::PlayerSettings& kept,
                              std::int64_t wall_speed) {
    const bool sound = options.sound && wall_speed == 1;
    sdl::Settings settings{.player = kept,
                           .window_scale = options.window_scale,
                           .fullscreen = options.fullscreen,
                           .audio_device = sound,
                           .wall_speed = wall_speed};
    settings.player.sound_on = settings.player.sound_on && sound;
    settings.player.volume_percent = options.volume_percent.value_or(kept.volume_percent);
    settings.player.scale = options.scale.value_or(kept.scale);
    return settings;
}

// The window's settings file; none is kept where the environment names no directory for it.
std::optional<files::SettingsFile> settings_file() {
    if (const auto path = files::SettingsFile::default_path()) {
        return std::optional<files::SettingsFile>(std::in_place, *path, std::cerr);
    }
    return std::nullopt;
}

// A run of the game in a window, in real time, as the command line asks for it.
int run_window(const Options& options, std::int64_t wall_speed) {
    auto files = open_run_files(options);
    if (!files) {
        return kUsageExit;
    }
    plim::files::WindowScoreShelf shelf(std::cerr, files->plan.daily);
    realtime::KeptScores scores(shelf);
    std::optional<plim::files::SettingsFile> settings = settings_file();
    const GameRecipe recipe(RecipeSettings{
        .setup = machine_setup(options, platform::kNoonHundredths),
        .plan = files->plan,
        .time_of_day = [] { return local_moment_now().hundredths_of_day; },
        .script = options.script ? std::optional(std::move(files->script)) : std::nullopt,
        .watch = options.watch ? std::optional(replay_source(*options.watch)) : std::nullopt,
    });
    hosts::RunLog log(files->trace_stream(), files->record_stream(), recipe.header());
    const realtime::SessionSettings session{
        // A recording holds one run of the program.
        .play_again = !options.once && !options.record,
        .limits = {.freeze_when_away = options.auto_pause},
        .game_starts = {},
        .settings = settings ? &*settings : nullptr,
        .local_time = [] { return local_moment_now().minute; },
        .game_ended = {},
    };
    const int exit_code = sdl::run_in_window(
        window_settings(options, settings ? settings->kept() : realtime::PlayerSettings{},
                        wall_speed),
        log, scores, recipe, session);
    return check_run_files(options, *files, exit_code);
}

}  // namespace
}  // namespace plim::app

extern "C" __attribute__((visibility("default"))) int plim_run_window(
    const plim::app::Options& options, std::int64_t wall_speed) {
    return plim::app::run_window(options, wall_speed);
}
