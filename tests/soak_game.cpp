#include "soak_game.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <sstream>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

#include "app/directory_disk.h"
#include "app/playing_field.h"
#include "game/driver.h"
#include "game/score.h"
#include "hosts/common/autoplayer.h"
#include "hosts/common/script.h"
#include "hosts/headless/headless_host.h"
#include "services/services.h"

namespace plim::testing {
namespace {

using platform::Nanoseconds;

constexpr Nanoseconds kMillisecond = 1'000'000;
constexpr Nanoseconds kSecond = 1'000 * kMillisecond;
constexpr std::int64_t kHundredthsPerDay = 24 * 3600 * 100;
constexpr std::string_view kOrdinaryKeys = "abcdefghijklmnopqrstuvwxyz0123456789";

std::string seconds_text(Nanoseconds t) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%09lld", static_cast<long long>(t / kSecond),
                  static_cast<long long>(t % kSecond));
    return text;
}

// Random keys laid out over windows of the game, written as a headless script.
class KeyPlan {
  public:
    explicit KeyPlan(std::mt19937_64& random) : random_(random) {}

    Nanoseconds between(Nanoseconds from, Nanoseconds to) {
        return std::uniform_int_distribution<Nanoseconds>(from / kMillisecond,
                                                          to / kMillisecond)(random_) *
               kMillisecond;
    }

    std::string ordinary_key() {
        const auto pick =
            std::uniform_int_distribution<std::size_t>(0, kOrdinaryKeys.size() + 2)(random_);
        constexpr std::string_view kNamed[] = {"space", "enter", "escape"};
        return pick < kOrdinaryKeys.size() ? std::string(1, kOrdinaryKeys[pick])
                                           : std::string(kNamed[pick - kOrdinaryKeys.size()]);
    }

    void press(Nanoseconds at, std::string name) { keys_.emplace_back(at, std::move(name)); }

    // Up to `most` keys from `from` to `to`: ordinary keys, Ctrl+PrtSc, and Pause held for at
    // most `longest_pause` and released with an ordinary key before the next key and by `to`.
    void fill(Nanoseconds from, Nanoseconds to, int most, Nanoseconds longest_pause) {
        const int count = std::uniform_int_distribution<int>(0, most)(random_);
        std::vector<Nanoseconds> times;
        for (int i = 0; i < count; ++i) {
            times.push_back(between(from, to));
        }
        std::sort(times.begin(), times.end());
        for (std::size_t i = 0; i < times.size(); ++i) {
            const Nanoseconds next = i + 1 < times.size() ? times[i + 1] : to;
            const int kind = std::uniform_int_distribution<int>(0, 9)(random_);
            const Nanoseconds room = std::min(longest_pause, next - times[i] - 10 * kMillisecond);
            if (kind >= 6 && room >= 50 * kMillisecond) {
                press(times[i], "pause");
                press(times[i] + between(50 * kMillisecond, room), ordinary_key());
            } else {
                press(times[i], kind >= 4 ? std::string("ctrl+prtsc") : ordinary_key());
            }
        }
    }

    // Ctrl+Break at `at`, the last key: the keys after it are dropped.
    void break_at(Nanoseconds at) {
        sort();
        keys_.erase(std::find_if(keys_.begin(), keys_.end(),
                                 [&](const auto& key) { return key.first > at; }),
                    keys_.end());
        press(at, "ctrl+break");
    }

    std::string script() {
        sort();
        std::string text;
        for (const auto& [at, name] : keys_) {
            text += seconds_text(at) + " key " + name + "\n";
        }
        return text;
    }

  private:
    void sort() {
        std::stable_sort(keys_.begin(), keys_.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    }

    std::mt19937_64& random_;
    std::vector<std::pair<Nanoseconds, std::string>> keys_;
};

platform::MachineSetup machine_setup(std::int64_t clock_hundredths) {
    platform::MachineSetup setup;
    setup.time_of_day_hundredths = clock_hundredths;
    setup.disk = std::make_shared<app::DirectoryDisk>(data_directory());
    return setup;
}

hosts::Script script_of(const std::string& text) {
    auto parsed = hosts::parse_script(text);
    if (const auto* error = std::get_if<hosts::ScriptError>(&parsed)) {
        ADD_FAILURE() << "bad soak script: " << error->message() << "\n" << text;
        return {};
    }
    return std::get<hosts::Script>(std::move(parsed));
}

// A whole game takes some 110 s and at most 200 s more in its final wait, a few more with pauses.
constexpr Nanoseconds kLongestGame = 600 * kSecond;

// Hands everything to the headless host but the printer's copy of printed text (Ctrl+PrtSc),
// which would only clutter the test's output; when asked to, ends the program as soon as play
// begins.
class SoakHost final : public platform::Host {
  public:
    SoakHost(headless::HeadlessHost& host, bool stop_when_play_begins)
        : host_(host), stop_when_play_begins_(stop_when_play_begins) {}

    void run_until(platform::Machine& machine, Nanoseconds deadline, platform::Wake wake) override {
        const bool timed = deadline != platform::kForever;
        host_.run_until(machine, timed ? std::min(deadline, kLongestGame) : deadline, wake);
        if (machine.timer.now() >= kLongestGame) {
            machine.quit_request = kStoppedExit;
        }
    }
    Nanoseconds quiet_until(const platform::Machine& machine) const override {
        return std::min(host_.quiet_until(machine), kLongestGame);
    }
    void record(platform::Machine& machine, const platform::Event& event) override {
        if (std::holds_alternative<platform::PrinterEvent>(event)) {
            return;
        }
        host_.record(machine, event);
        const auto* phase = std::get_if<platform::PhaseEvent>(&event);
        if (phase && phase->name == "play") {
            play_start = machine.timer.now();
            if (stop_when_play_begins_) {
                machine.quit_request = 0;
            }
        }
    }

    std::optional<Nanoseconds> play_start;

  private:
    headless::HeadlessHost& host_;
    bool stop_when_play_begins_ = false;
};

// When play begins in a game with these keys (only those of the opening matter).
Nanoseconds play_start_of(const SoakGame& game) {
    platform::Machine machine(machine_setup(game.clock_hundredths));
    headless::HeadlessHost host(script_of(game.script), {}, nullptr);
    hosts::Autoplayer player(game.player_seed, app::game_playing_field());
    host.set_input_source(&player);
    SoakHost watch(host, true);
    services::run_program(machine, watch, game::run_game);
    if (!watch.play_start) {
        ADD_FAILURE() << "game " << game.index << ": play never began";
    }
    return watch.play_start.value_or(0);
}

}  // namespace

std::string SoakGame::replay_command() const {
    const std::int64_t h = clock_hundredths;
    char clock[64];
    std::snprintf(clock, sizeof clock, "%02lld:%02lld:%02lld.%02lld",
                  static_cast<long long>(h / 360000), static_cast<long long>(h / 6000 % 60),
                  static_cast<long long>(h / 100 % 60), static_cast<long long>(h % 100));
    return "plim --headless --autoplay --autoplay-seed " + std::to_string(player_seed) +
           " --clock " + clock + " --script FILE --trace trace.jsonl";
}

SoakGame plan_soak_game(int index) {
    std::mt19937_64 random(0x5eed'0000u + static_cast<std::uint64_t>(index));
    SoakGame game;
    game.index = index;
    game.player_seed = std::uniform_int_distribution<std::uint64_t>(1, 1'000'000)(random);
    game.spans_midnight = index % 4 == 1;
    game.breaks = index % 5 == 3;
    if (game.spans_midnight) {
        // 23:58:25 to 23:58:59.99: the opening takes some 7 s, so play begins before 00:00
        // and ends after it.
        game.clock_hundredths = kHundredthsPerDay - 95 * 100 +
                                std::uniform_int_distribution<std::int64_t>(0, 3499)(random);
    } else if (index == 0) {
        game.clock_hundredths = 0;
    } else {
        game.clock_hundredths =
            std::uniform_int_distribution<std::int64_t>(0, kHundredthsPerDay - 1)(random);
    }

    KeyPlan keys(random);
    keys.fill(300 * kMillisecond, 5 * kSecond, 2, 2 * kSecond);  // the opening
    game.script = keys.script();
    game.play_start = play_start_of(game);
    const Nanoseconds play = game.play_start;
    // Play: every pause is over long before play ends, so that it cannot stretch play.
    keys.fill(play + 500 * kMillisecond, play + 84 * kSecond, 5, 3 * kSecond);
    // The game-over sequence, which begins at most a few tenths of a second after play's 90 s.
    keys.fill(play + 91 * kSecond, play + 96 * kSecond, 1, 1 * kSecond);
    // The final wait, which begins some 7 s after play (8 s at most with a pause before it).
    if (std::uniform_int_distribution<int>(0, 9)(random) < 7) {
        const Nanoseconds waiting = play + 100 * kSecond;
        keys.fill(waiting, waiting + 30 * kSecond, 1, 3 * kSecond);
        keys.press(keys.between(waiting + 31 * kSecond, waiting + 60 * kSecond),
                   keys.ordinary_key());
    }
    if (game.breaks) {
        keys.break_at(keys.between(300 * kMillisecond, play + 110 * kSecond));
    }
    game.script = keys.script();
    return game;
}

SoakRun play(const SoakGame& game) {
    platform::Machine machine(machine_setup(game.clock_hundredths));
    std::ostringstream trace;
    headless::HeadlessHost host(script_of(game.script), {}, &trace);
    hosts::Autoplayer player(game.player_seed, app::game_playing_field());
    host.set_input_source(&player);
    SoakHost soak_host(host, false);
    SoakRun result;
    result.exit_code = services::run_program(machine, soak_host, game::run_game);
    host.finish(machine);
    result.trace = parse_trace(trace.str());
    return result;
}

Nanoseconds score_redraw_time(int score) {
    Nanoseconds time = 0;
    run(
        [&](services::Services& system) {
            game::Board board;
            game::SetUpScreen(system, board);
            const Nanoseconds start = system.runtime.now();
            game::ShowScore(system, static_cast<std::int16_t>(score));
            time = system.runtime.now() - start;
        },
        without_pictures());
    return time;
}

}  // namespace plim::testing
