// person_game: one whole headless game played by a person (tools/person.h), recorded; for the
// tests that need games a person could have played. Prints the score as plim does.
//
//   person_game --record FILE [--daily YYYY-MM-DD] [--seed N] [--pointer mouse|touch]
//               [--end space|wait] [--manner plain|heavy|sweep] [--trace FILE] [--data-dir DIR]
//
// The recording's header says what moved the pointer (`pointer mouse` or `pointer touch`).

#include <charconv>
#include <iostream>
#include <string>
#include <vector>

#include "app/exit_codes.h"
#include "app/headless_run.h"
#include "app/playing_field.h"
#include "person.h"

namespace {

using namespace plim;

// What the command line asks for, with the defaults of a run given only --record: seed 1, the
// plain manner, the mouse, and space at the end.
struct Game {
    app::Options options;
    std::uint64_t seed = 1;
    testing::PointerKind pointer = testing::PointerKind::Mouse;
    testing::GameEnd end = testing::GameEnd::Space;
    testing::Manner manner = testing::Manner::Plain;
};

std::optional<Game> parse(const std::vector<std::string>& arguments) {
    Game game;
    game.options.headless = true;
    game.options.data_dir = PLIM_TEST_DATA_DIR;
    // Arguments are taken in pairs, a name and its value, so a lone last one is not looked at
    // here. With --record a --seed, one pair is read, i becomes 2, and 2 + 1 < 3 fails; the odd
    // count then refuses the line after the loop. A repeated option overwrites the earlier one.
    for (std::size_t i = 0; i + 1 < arguments.size(); i += 2) {
        const std::string& name = arguments[i];
        const std::string& value = arguments[i + 1];
        if (name == "--record") {
            game.options.record = value;
        } else if (name == "--trace") {
            game.options.trace = value;
        } else if (name == "--data-dir") {
            game.options.data_dir = value;
        } else if (name == "--daily") {
            const auto date = hosts::parse_date(value);
            if (!date) {
                return std::nullopt;
            }
            game.options.run.daily = hosts::DailyRequest{date};
        } else if (name == "--seed") {
            // from_chars stops at the first character that is no digit and still reports success,
            // so the end is compared as well: 12x would otherwise pass as 12. An empty value, a
            // minus sign or a number beyond 64 bits is refused too.
            const auto [end, problem] =
                std::from_chars(value.data(), value.data() + value.size(), game.seed);
            if (problem != std::errc{} || end != value.data() + value.size()) {
                return std::nullopt;
            }
        } else if (name == "--pointer" && (value == "mouse" || value == "touch")) {
            game.pointer =
                value == "mouse" ? testing::PointerKind::Mouse : testing::PointerKind::Touch;
        } else if (name == "--end" && (value == "space" || value == "wait")) {
            game.end = value == "space" ? testing::GameEnd::Space : testing::GameEnd::Wait;
        } else if (name == "--manner" && value == "plain") {
            game.manner = testing::Manner::Plain;
        } else if (name == "--manner" && value == "heavy") {
            game.manner = testing::Manner::Heavy;
        } else if (name == "--manner" && value == "sweep") {
            game.manner = testing::Manner::Sweep;
        } else {
            // An unknown name ends here, and so does a known one with a value outside its list,
            // such as --pointer pen.
            return std::nullopt;
        }
    }
    if (arguments.size() % 2 != 0 || !game.options.record) {
        return std::nullopt;
    }
    return game;
}

}  // namespace

int main(int argc, char** argv) {
    const auto game = parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!game) {
        std::cerr << "usage: person_game --record FILE [--daily YYYY-MM-DD] [--seed N]\n"
                     "                   [--pointer mouse|touch] [--end space|wait]\n"
                     "                   [--manner plain|heavy|sweep]\n"
                     "                   [--trace FILE] [--data-dir DIR]\n";
        return app::kUsageExit;
    }
    // The person and the run get the same pointer kind, so that the recording names the kind that
    // played. The person must outlive the run, which is handed its address.
    testing::Person person(game->seed, app::game_playing_field(), game->pointer, game->end,
                           game->manner);
    return app::run_headless(game->options, &person, game->pointer);
}
