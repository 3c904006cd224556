#pragma once
// The game as every real-time host plays it, made afresh for each game: the machine set up on the
// host's disk, the program, the simulated player when one plays, and the input schedule, all
// owned by the game they make.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "app/run_plan.h"
#include "hosts/common/banner.h"
#include "hosts/common/script.h"
#include "hosts/realtime/session.h"
#include "platform/machine.h"

namespace plim::app {

struct RecipeSettings {
    // The disk and the environment of every game's machine; each game's clock is set at its start.
    platform::MachineSetup setup;
    // The clock, the day, the speed and the simulated player of every game. A game whose script
    // has no clock line starts at the plan's clock, else at the local time of day as
    // `time_of_day` gives it in hundredths of a second since midnight.
    RunPlan plan;
    std::function<std::int64_t()> time_of_day;
    // Played in a game made with it.
    std::optional<hosts::Script> script;
    // The script is a replay to watch, from there.
    std::optional<hosts::ReplaySource> watch;
};

// The header of a recording of a game played by the plan: its day's date, if a day's game, and
// its speed only where it is not the default.
hosts::RecordingHeader game_header(const RunPlan& plan);

// The time of day at the start: the script's clock line, else `given`, else `otherwise`.
std::int64_t start_clock(const hosts::Script& script, std::optional<std::int64_t> given,
                         std::int64_t otherwise);

class GameRecipe final : public realtime::GameMaker {
  public:
    // A replay to watch is played through at once, for the score it ends with.
    explicit GameRecipe(RecipeSettings settings);

    std::unique_ptr<realtime::Game> make(bool with_script) const override;
    bool has_script() const override { return settings_.script.has_value(); }
    bool autoplays() const override { return settings_.plan.autoplay_seed.has_value(); }
    hosts::RecordingHeader header() const override { return game_header(settings_.plan); }
    std::optional<realtime::Replay> replay() const override { return replay_; }

  private:
    // The machine of a game made with the script or without.
    platform::MachineSetup machine_setup(bool with_script) const;

    RecipeSettings settings_;
    std::optional<realtime::Replay> replay_;
};

}  // namespace plim::app
