// rules_survey: how the score server judges many games played in this process, for the figures
// of docs/server.md's "Who is ranked": person-like games (person.h) of several dates, with the
// mouse and by touch, in each manner; the bots (bots.h); and the game's own simulated player over
// many seeds, each game dressed up (disguise.h). For each kind of player: the games, how many the
// server refuses and why, and the most fast touches and the largest share of them in a game the
// rules let through. Recordings named on the command line are judged by the rules alone (not by
// their date or clock), each on a line.
//
//   rules_survey [--persons N] [--bots N] [--autoplay N] [--each] [--data-dir DIR] [--date D]...
//                [FILE]...

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/playing_field.h"
#include "bots.h"
#include "disguise.h"
#include "hosts/common/daily_clock.h"
#include "person.h"
#include "played_game.h"
#include "replay/replay.h"
#include "server/game_check.h"
#include "server/person_rules.h"
#include "server/picture_disk.h"
#include "services/runtime.h"

namespace {

using namespace plim;

// Filled by judge one game at a time and read by print. The fast total and the reactions include
// refused games while the two maxima do not, so the figures on one printed line rest on different
// sets of games.
struct Tally {
    bool each = false;  // print each game's figures
    int games = 0;
    int refused = 0;
    // Keyed by the refusal's message without its digits; the counts add up to refused.
    std::map<std::string, int> reasons;
    int most_fast = 0;         // among the games the rules let through
    double largest_share = 0;  // of fast touches among the counted ones, likewise
    long long fast = 0;
    std::vector<platform::Nanoseconds> reactions;  // of every game's counted touches
};

// Replays the recording on a fresh machine set to the script's own clock, then measures the
// script's inputs against the plims that replay reports. The text must parse as a script, or
// std::get throws, and it must state a clock.
server::PersonFigures figures_of(const std::string& recording,
                                 const std::shared_ptr<const platform::Disk>& pictures) {
    const auto script = std::get<hosts::Script>(hosts::parse_script(recording));
    const replay::Result result =
        replay::play(platform::MachineSetup{.time_of_day_hundredths = *script.clock_hundredths,
                                            .environment = {},
                                            .disk = pictures},
                     script, services::kDefaultRequestsPerSecond);
    return server::person_figures(script.inputs, result.plims);
}

void judge(Tally& tally, const std::string& recording, const hosts::CalendarDate& date,
           const std::shared_ptr<const server::PictureDisk>& pictures) {
    ++tally.games;
    const auto checked = server::check_game(recording, hosts::day_number(date), pictures);
    // The figures come from a replay of their own, apart from the verdict, so a refused game still
    // adds its reactions and fast touches.
    const server::PersonFigures figures = figures_of(recording, pictures);
    tally.reactions.insert(tally.reactions.end(), figures.reactions.begin(),
                           figures.reactions.end());
    tally.fast += figures.fast_touches;
    if (tally.each) {
        std::cout << "    game: fast " << figures.fast_touches << " of " << figures.reactions.size()
                  << ", jumps " << figures.jumps << ", on the beat " << figures.on_beat << " of "
                  << figures.moves << " moves\n";
    }
    if (const auto* refusal = std::get_if<server::Refusal>(&checked)) {
        ++tally.refused;
        // The reason without its numbers, so that alike reasons add up.
        std::string reason;
        // A message with 12 in it and one with 7 in the same place thus share an entry. The cast
        // matters because isdigit is undefined for negative char values.
        for (const char ch : refusal->message) {
            if (!std::isdigit(static_cast<unsigned char>(ch))) {
                reason += ch;
            }
        }
        ++tally.reasons[reason];
        // Leaving here keeps a refused game out of the maxima below.
        return;
    }
    tally.most_fast = std::max(tally.most_fast, figures.fast_touches);
    // A game without counted touches has no share to compare; 3 fast touches of 12 give 0.25.
    if (!figures.reactions.empty()) {
        tally.largest_share =
            std::max(tally.largest_share, static_cast<double>(figures.fast_touches) /
                                              static_cast<double>(figures.reactions.size()));
    }
}

// The reaction at this share of the counted touches, from the quickest, in milliseconds.
long long reaction_at(std::vector<platform::Nanoseconds> reactions, double share) {
    // With no reactions, the unsigned size() - 1 below would wrap round; -1 is printed instead.
    if (reactions.empty()) {
        return -1;
    }
    // The position is rounded down: of 12 reactions, the share 0.5 gives 5.5 and so index 5, the
    // sixth quickest, and 0.99 gives 10.89 and so index 10, the second slowest.
    const auto at = reactions.begin() +
                    static_cast<std::ptrdiff_t>(share * static_cast<double>(reactions.size() - 1));
    // Puts the right element at this position without sorting the rest. It reorders the vector,
    // which is why the function takes a copy and print can pass a const tally.
    std::nth_element(reactions.begin(), at, reactions.end());
    return *at / 1'000'000;
}

void print(const std::string& kind, const Tally& tally) {
    std::cout << kind << ": " << tally.games << " games, " << tally.refused << " refused ("
              << 100.0 * tally.refused / std::max(1, tally.games) << " %); touches counted "
              << tally.reactions.size() << ", fast " << tally.fast << "; of those ranked, at most "
              << tally.most_fast << " fast, a share of at most " << tally.largest_share
              << "; reactions (ms) quickest " << reaction_at(tally.reactions, 0) << ", 1 % "
              << reaction_at(tally.reactions, 0.01) << ", median "
              << reaction_at(tally.reactions, 0.5) << ", 99 % "
              << reaction_at(tally.reactions, 0.99) << "\n";
    for (const auto& [reason, count] : tally.reasons) {
        std::cout << "    " << count << " x " << reason << "\n";
    }
}

// Takes the text only if all of it is one number that fits an int: 20 is read, 20x and an empty
// text are not. A minus sign is accepted, so the caller has to turn negative counts away.
std::optional<int> count_of(const std::string& text) {
    int count = 0;
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), count);
    return problem == std::errc{} && end == text.data() + text.size() ? std::optional(count)
                                                                      : std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    int persons = 20;
    int bots = 3;
    int autoplay = 100;
    bool each = false;
    std::filesystem::path data_dir = PLIM_TEST_DATA_DIR;
    std::vector<hosts::CalendarDate> dates;
    std::vector<std::string> files;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        const bool valued = i + 1 < arguments.size();
        // A missing or unreadable count becomes -1, fails every test for count >= 0 below and so
        // ends at the usage message. Zero passes, and leaves that kind of player out of the
        // survey.
        const int count = valued ? count_of(arguments[i + 1]).value_or(-1) : -1;
        if (name == "--each") {
            each = true;
            continue;
        }
        if (name == "--persons" && count >= 0) {
            persons = count;
        } else if (name == "--bots" && count >= 0) {
            bots = count;
        } else if (name == "--autoplay" && count >= 0) {
            autoplay = count;
        } else if (name == "--data-dir" && valued) {
            data_dir = arguments[i + 1];
        } else if (name == "--date" && valued && hosts::parse_date(arguments[i + 1])) {
            // The date is parsed in the condition too, so the dereference here cannot meet an
            // empty result; a bad date falls through to the usage message.
            dates.push_back(*hosts::parse_date(arguments[i + 1]));
        } else if (name.starts_with("--")) {
            std::cerr << "usage: rules_survey [--persons N] [--bots N] [--autoplay N] [--each]\n"
                         "                    [--data-dir DIR] [--date YYYY-MM-DD]... [FILE]...\n";
            return 2;
        } else {
            // Whatever does not begin with two dashes is a file to judge, so files and options may
            // be mixed in any order.
            files.push_back(name);
            continue;
        }
        // Steps over the value just used. The flag and the file names take no value and have
        // already gone on to the next argument.
        ++i;
    }
    if (dates.empty()) {
        // Dates from the command line replace these four rather than adding to them. With the
        // default counts, each kind of person plays 4 * 20 = 80 games, each bot 12 and the
        // simulated player 400.
        dates = {{2027, 1, 5}, {2027, 2, 28}, {2027, 7, 14}, {2028, 2, 29}};
    }
    const auto pictures = server::load_pictures(data_dir);
    if (!pictures) {
        std::cerr << "rules_survey: no pictures in " << data_dir << "\n";
        return 1;
    }
    for (const auto& file : files) {
        std::stringstream text;
        // A file that cannot be opened leaves the text empty, and that is parsed like any other.
        text << std::ifstream(file).rdbuf();
        const auto parsed = hosts::parse_script(text.str());
        if (!std::holds_alternative<hosts::Script>(parsed)) {
            // One unreadable recording neither stops the others nor changes the exit code.
            std::cout << file << ": not a recording\n";
            continue;
        }
        const auto& script = std::get<hosts::Script>(parsed);
        // Games from files are printed one by one and enter no tally.
        const server::PersonFigures figures = figures_of(text.str(), pictures);
        const auto why = server::not_a_person(figures, script.header.pointer);
        std::cout << file << ": counted " << figures.reactions.size() << ", fast "
                  << figures.fast_touches << ", jumps " << figures.jumps << ": "
                  << why.value_or("a person's") << "\n";
    }
    const auto field = app::game_playing_field();
    using testing::Manner;
    using testing::PointerKind;
    const std::vector<std::pair<std::string, std::pair<PointerKind, Manner>>> people = {
        {"person, mouse", {PointerKind::Mouse, Manner::Plain}},
        {"person, touch", {PointerKind::Touch, Manner::Plain}},
        {"person, mouse, heavier tails", {PointerKind::Mouse, Manner::Heavy}},
        {"person, touch, heavier tails", {PointerKind::Touch, Manner::Heavy}},
        {"person, mouse, sweeping", {PointerKind::Mouse, Manner::Sweep}},
    };
    for (const auto& [kind, how] : people) {
        Tally tally;
        tally.each = each;
        for (const auto& date : dates) {
            for (int seed = 1; seed <= persons; ++seed) {
                // A person carries the state of one game, so each game gets a new one. Odd seeds
                // press space at the end and even seeds wait, and every kind of person plays the
                // same seeds on the same dates.
                testing::Person person(static_cast<std::uint64_t>(seed), field, how.first,
                                       seed % 2 ? testing::GameEnd::Space : testing::GameEnd::Wait,
                                       how.second);
                judge(tally, testing::played_game(person, date, how.first, pictures).recording,
                      date, pictures);
            }
        }
        if (persons > 0) {
            print(kind, tally);
        }
    }
    const std::vector<std::pair<std::string, testing::BotKind>> machines = {
        {"jump bot", testing::BotKind::Jump},
        {"fast bot", testing::BotKind::Fast},
        {"teleporting mouse", testing::BotKind::Teleport},
    };
    for (const auto& [kind, bot_kind] : machines) {
        Tally tally;
        tally.each = each;
        for (const auto& date : dates) {
            for (int seed = 1; seed <= bots; ++seed) {
                testing::Bot bot(bot_kind, static_cast<std::uint64_t>(seed), field);
                // With nullopt the header is given no pointer kind, unlike the persons' games
                // above, which pass the kind they played with.
                judge(tally, testing::played_game(bot, date, std::nullopt, pictures).recording,
                      date, pictures);
            }
        }
        if (bots > 0) {
            print(kind, tally);
        }
    }
    Tally tally;
    tally.each = each;
    for (const auto& date : dates) {
        for (int seed = 1; seed <= autoplay; ++seed) {
            hosts::Autoplayer player(static_cast<std::uint64_t>(seed), field);
            const auto played = testing::played_game(player, date, std::nullopt, pictures);
            const auto script = std::get<hosts::Script>(hosts::parse_script(played.recording));
            // The game judged is the disguised one, not the one just played. It is turned back
            // into text because judge takes a recording, and the seed that played the game also
            // drives its disguise, so each seed keeps its own pairing.
            judge(
                tally,
                hosts::recording_text(testing::disguised(script, static_cast<std::uint64_t>(seed))),
                date, pictures);
        }
    }
    if (autoplay > 0) {
        print("simulated player, dressed up", tally);
    }
    // Refusals are results of the survey, not failures, so they leave the exit code at 0.
    return 0;
}
