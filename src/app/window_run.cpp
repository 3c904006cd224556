#include "app/window_run.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <iostream>
#include <optional>

#include "app/best_score_file.h"
#include "app/exit_codes.h"
#include "app/game_recipe.h"
#include "app/run_setup.h"
#include "app/settings_file.h"
#include "hosts/common/run_log.h"
#include "hosts/realtime/score_store.h"
#include "hosts/sdl/window_host.h"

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

// The settings kept from the runs before, and the command line's for this run over them.
sdl::Settings window_settings(const Options& options, const realtime::PlayerSettings& kept) {
    sdl::Settings settings{.player = kept,
                           .window_scale = options.window_scale,
                           .fullscreen = options.fullscreen,
                           .audio_device = options.sound};
    settings.player.sound_on = settings.player.sound_on && options.sound;
    settings.player.volume_percent = options.volume_percent.value_or(kept.volume_percent);
    settings.player.scale = options.scale.value_or(kept.scale);
    return settings;
}

// The window's settings file; none is kept where the environment names no directory for it.
std::optional<SettingsFile> settings_file() {
    if (const auto path = SettingsFile::default_path()) {
        return std::optional<SettingsFile>(std::in_place, *path, std::cerr);
    }
    return std::nullopt;
}

// The window's best score, or the day's best of a day's game, in the player's state directory;
// none is kept where the environment names no such directory.
class WindowScoreStore final : public realtime::ScoreStore {
  public:
    explicit WindowScoreStore(std::optional<hosts::CalendarDate> daily) {
        if (const auto path =
                daily ? BestScoreFile::daily_path(*daily) : BestScoreFile::default_path()) {
            file_.emplace(*path, std::cerr);
        }
    }
    std::optional<int> best() const override {
        return file_ && file_->best() > 0 ? std::optional<int>(file_->best()) : std::nullopt;
    }
    void offer(int score) override {
        if (file_) {
            file_->offer(score);
        }
    }

  private:
    std::optional<BestScoreFile> file_;
};

}  // namespace

int run_window(const Options& options) {
    auto files = open_run_files(options);
    if (!files) {
        return kUsageExit;
    }
    WindowScoreStore scores(files->daily);
    std::optional<SettingsFile> settings = settings_file();
    // Read before the script moves into the recipe.
    const std::int64_t speed = run_speed(options, *files);
    const GameRecipe recipe(RecipeSettings{
        .setup = machine_setup(options, platform::kNoonHundredths),
        .clock_hundredths = given_clock(options, *files),
        .time_of_day = local_time_of_day_hundredths,
        .script = options.script ? std::optional(std::move(files->script)) : std::nullopt,
        .autoplay_seed = options.autoplay ? std::optional(options.autoplay_seed) : std::nullopt,
        .requests_per_second = speed,
        .daily = files->daily,
    });
    hosts::RunLog log(files->trace_stream(), files->record_stream(), recipe.header());
    const realtime::SessionSettings session{
        // A recording holds one run of the program.
        .play_again = !options.once && !options.record,
        .limits = {.freeze_when_away = options.auto_pause},
        .game_starts = {},
        .settings = settings ? &*settings : nullptr,
    };
    const int exit_code = sdl::run_in_window(
        window_settings(options, settings ? settings->kept() : realtime::PlayerSettings{}), log,
        scores, recipe, session);
    return check_run_files(options, *files, exit_code);
}

}  // namespace plim::app
