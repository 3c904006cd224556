/*
 * Turns one set of settings into any number of separate games. GameRecipe keeps the settings and
 * hands copies of the script and machine setup to each RecipeGame, which owns its machine, its
 * optional simulated player and its input. A host takes the input from a game and then runs it.
 * With a replay to watch, the constructor also plays the script through once, so constructing the
 * recipe takes as long as that run.
 */
#include "app/game_recipe.h"

#include "app/playing_field.h"
#include "game/driver.h"
#include "hosts/common/autoplayer.h"
#include "replay/replay.h"
#include "services/services.h"

namespace plim::app {
namespace {

// One game of the recipe. It stays where it was made, so that its input schedule may point at
// its simulated player.
class RecipeGame final : public realtime::Game {
  public:
    RecipeGame(platform::MachineSetup setup, std::vector<hosts::TimedInput> script,
               std::optional<std::uint64_t> autoplay_seed, std::int64_t requests_per_second)
        : machine_(std::move(setup)), requests_per_second_(requests_per_second) {
        // The player must exist before the input is built, since the schedule below stores its
        // address.
        if (autoplay_seed) {
            player_.emplace(*autoplay_seed, game_playing_field());
        }
        input_ = realtime::PacedInput{
            .schedule = hosts::InputSchedule(std::move(script), player_ ? &*player_ : nullptr),
            .player_moves_pointer = !player_,
        };
    }

    platform::Machine& machine() override { return machine_; }
    // Moves the input out, so it can be taken only once a game. The schedule taken still points at
    // this game's player, so the game has to outlive it.
    realtime::PacedInput take_input() override { return std::move(input_); }
    realtime::ProgramRun run(platform::Host& host) override {
        const services::ProgramEnd end =
            services::run_program_to_end(machine_, host, game::run_game, requests_per_second_);
        return {end.exit_code, end.own_end};
    }

  private:
    platform::Machine machine_;
    std::optional<hosts::Autoplayer> player_;
    realtime::PacedInput input_;
    std::int64_t requests_per_second_;
};

}  // namespace

std::int64_t start_clock(const hosts::Script& script, std::optional<std::int64_t> given,
                         std::int64_t otherwise) {
    return script.clock_hundredths.value_or(given.value_or(otherwise));
}

hosts::RecordingHeader game_header(const RunPlan& plan) {
    // A missing speed in the header stands for the default, so a plan at the default speed leaves
    // it out and any other speed is written.
    return {
        .daily = plan.daily,
        .requests_per_second = plan.requests_per_second == services::kDefaultRequestsPerSecond
                                   ? std::nullopt
                                   : std::optional(plan.requests_per_second),
        .played = std::nullopt,
        .player = std::nullopt,
        .wall_speed = std::nullopt,
        .pointer = std::nullopt,
    };
}

GameRecipe::GameRecipe(RecipeSettings settings) : settings_(std::move(settings)) {
    if (settings_.watch && settings_.script) {
        // Played with the same machine setup and speed as a game made with the script, so that the
        // score found here matches the game later shown.
        replay_ = realtime::Replay{
            *settings_.watch, settings_.script->header,
            replay::play(machine_setup(true), *settings_.script, settings_.plan.requests_per_second)
                .score};
    }
}

platform::MachineSetup GameRecipe::machine_setup(bool with_script) const {
    platform::MachineSetup setup = settings_.setup;
    // The time of day is asked for even when the script or the plan fixes the clock, because it is
    // an argument; time_of_day must therefore always hold a function. With a script clock of 100
    // and a plan clock of 200 the game starts at 100, and without the script at 200.
    setup.time_of_day_hundredths =
        start_clock(with_script && settings_.script ? *settings_.script : hosts::Script{},
                    settings_.plan.clock_hundredths, settings_.time_of_day());
    return setup;
}

std::unique_ptr<realtime::Game> GameRecipe::make(bool with_script) const {
    // The same flag picks the inputs and the clock. Mixing them would play the script's inputs
    // from another starting time.
    const hosts::Script script =
        with_script && settings_.script ? *settings_.script : hosts::Script{};
    return std::make_unique<RecipeGame>(machine_setup(with_script), script.inputs,
                                        settings_.plan.autoplay_seed,
                                        settings_.plan.requests_per_second);
}

}  // namespace plim::app
