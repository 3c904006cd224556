// bot_game: one whole headless day's game played by a machine, recorded, for the tests that the
// score server refuses it (bots.h): jump, fast or teleport; or `autoplay`, the best of --seeds N
// games of the game's own simulated player that day, its recording dressed up (disguise.h).
// Prints the score as plim does.
//
//   bot_game --record FILE --daily YYYY-MM-DD --kind jump|fast|teleport|autoplay [--seed N]
//            [--seeds N] [--pointer mouse|touch] [--data-dir DIR]

#include <charconv>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/directory_disk.h"
#include "app/exit_codes.h"
#include "app/headless_run.h"
#include "app/playing_field.h"
#include "bots.h"
#include "disguise.h"
#include "played_game.h"

namespace {

using namespace plim;

struct Game {
    app::Options options;
    std::string kind;
    std::uint64_t seed = 1;
    std::uint64_t seeds = 50;
    std::optional<hosts::PointerKind> pointer;
};

bool parse_count(const std::string& value, std::uint64_t& count) {
    const auto [end, problem] = std::from_chars(value.data(), value.data() + value.size(), count);
    return problem == std::errc{} && end == value.data() + value.size();
}

std::optional<Game> parse(const std::vector<std::string>& arguments) {
    Game game;
    game.options.headless = true;
    game.options.data_dir = PLIM_TEST_DATA_DIR;
    for (std::size_t i = 0; i + 1 < arguments.size(); i += 2) {
        const std::string& name = arguments[i];
        const std::string& value = arguments[i + 1];
        if (name == "--record") {
            game.options.record = value;
        } else if (name == "--data-dir") {
            game.options.data_dir = value;
        } else if (name == "--daily") {
            const auto date = hosts::parse_date(value);
            if (!date) {
                return std::nullopt;
            }
            game.options.run.daily = hosts::DailyRequest{date};
        } else if (name == "--kind" && (value == "jump" || value == "fast" || value == "teleport" ||
                                        value == "autoplay")) {
            game.kind = value;
        } else if ((name == "--seed" && parse_count(value, game.seed)) ||
                   (name == "--seeds" && parse_count(value, game.seeds) && game.seeds > 0)) {
        } else if (name == "--pointer" && (value == "mouse" || value == "touch")) {
            game.pointer = value == "mouse" ? hosts::PointerKind::Mouse : hosts::PointerKind::Touch;
        } else {
            return std::nullopt;
        }
    }
    if (arguments.size() % 2 != 0 || !game.options.record || !game.options.run.daily ||
        game.kind.empty()) {
        return std::nullopt;
    }
    return game;
}

// The simulated player's best game of the day over `seeds` seeds from `first`, dressed up.
int best_autoplay(const Game& game) {
    const auto pictures = std::make_shared<app::DirectoryDisk>(*game.options.data_dir);
    testing::PlayedGame best;
    for (std::uint64_t seed = game.seed; seed < game.seed + game.seeds; ++seed) {
        hosts::Autoplayer player(seed, app::game_playing_field());
        auto played =
            testing::played_game(player, *game.options.run.daily->date, std::nullopt, pictures);
        if (played.score > best.score || best.recording.empty()) {
            best = std::move(played);
        }
    }
    auto script = std::get<hosts::Script>(hosts::parse_script(best.recording));
    std::ofstream(*game.options.record)
        << hosts::recording_text(testing::disguised(script, game.seed));
    std::cout << "score " << best.score << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const auto game = parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!game) {
        std::cerr << "usage: bot_game --record FILE --daily YYYY-MM-DD\n"
                     "                --kind jump|fast|teleport|autoplay [--seed N] [--seeds N]\n"
                     "                [--pointer mouse|touch] [--data-dir DIR]\n";
        return app::kUsageExit;
    }
    if (game->kind == "autoplay") {
        return best_autoplay(*game);
    }
    const auto kind = game->kind == "jump"   ? testing::BotKind::Jump
                      : game->kind == "fast" ? testing::BotKind::Fast
                                             : testing::BotKind::Teleport;
    testing::Bot bot(kind, game->seed, app::game_playing_field());
    return app::run_headless(game->options, &bot, game->pointer);
}
