#include "hosts/web/page_host.h"

#include <iostream>
#include <string>
#include <variant>

#include "hosts/realtime/score_store.h"
#include "hosts/realtime/settings_store.h"
#include "hosts/web/page_calls.h"
#include "hosts/web/page_clock.h"
#include "hosts/web/page_display.h"
#include "hosts/web/page_sound.h"
#include "hosts/web/page_wait.h"

namespace plim::web {
namespace {

// The best score kept in the browser's storage, which the page hands over at each start.
class PageScoreStore final : public realtime::ScoreStore {
  public:
    std::optional<int> best() const override {
        const int kept = plim_page_best_score();
        return kept > 0 ? std::optional<int>(kept) : std::nullopt;
    }
    void offer(int score) override {
        if (score > plim_page_best_score()) {
            plim_page_keep_best_score(score);
        }
    }
};

// The player's settings kept in the browser's storage, which the page hands over at each start
// and keeps as the program gives them. Damaged, they are reported on the console and replaced at
// the next keep.
class PageSettingsStore final : public realtime::SettingsStore {
  public:
    realtime::PlayerSettings kept() const override {
        std::string text(static_cast<std::size_t>(plim_page_settings_size()), '\0');
        plim_page_settings_copy(text.data());
        auto parsed = realtime::parse_settings(text);
        if (const auto* damage = std::get_if<realtime::SettingsDamage>(&parsed)) {
            std::cerr << "plim: the settings kept in this browser are damaged (" << damage->reason
                      << "); the defaults are used\n";
            return {};
        }
        return std::get<realtime::PlayerSettings>(parsed);
    }
    void keep(const realtime::PlayerSettings& settings) override {
        const std::string text = realtime::settings_text(settings);
        plim_page_keep_settings(text.data(), static_cast<int>(text.size()));
    }
};

}  // namespace

void run_in_page(const realtime::GameMaker& games, hosts::RunLog& log) {
    const PageClock clock;
    PageWait events(clock);
    PageDisplay display;
    PageSound sound(clock);
    PageScoreStore scores;
    PageSettingsStore settings;
    sound.set_sound_on(settings.kept().sound_on);
    const hosts::Pointing pointing =
        plim_page_touch_screen() != 0 ? hosts::Pointing::Touch : hosts::Pointing::Mouse;
    // Printed text copied to the printer goes to the browser's console, as do run-time errors.
    realtime::Session session({clock, events, display, sound, pointing}, scores, games, log,
                              std::cout, std::cerr,
                              {.play_again = true,
                               .limits = {},
                               .game_starts = [] { plim_page_game_started(); },
                               .settings = &settings});
    for (;;) {
        session.run();
        plim_page_await_next_game();
    }
}

}  // namespace plim::web
