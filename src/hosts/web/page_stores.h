#pragma once
// The page's stores, in the browser's storage, which the page hands over at each start and keeps
// as the program gives them: the best score and the best games (a shelf of the real-time hosts'
// score store), shown beside the picture, and the player's settings. The recordings stay with
// the player, who may save each game's after it ("Save replay").

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "hosts/common/best_games.h"
#include "hosts/realtime/kept_scores.h"
#include "hosts/realtime/settings_store.h"

namespace plim::web {

// The best score kept under `key` (best_score_key), the best games beside the others'.
class PageScoreShelf final : public realtime::ScoreShelf {
  public:
    explicit PageScoreShelf(std::string key) : key_(std::move(key)) {}
    int kept_best() const override;
    void keep_best(int score) override;
    const hosts::BestGames& kept_games() const override;
    std::optional<std::size_t> keep_game(const hosts::PlayedGame& game,
                                         std::string_view recording) override;

  private:
    std::string key_;
    mutable hosts::BestGames games_;
};

// Damaged settings are reported on the console and replaced at the next keep.
class PageSettingsStore final : public realtime::SettingsStore {
  public:
    realtime::PlayerSettings kept() const override;
    void keep(const realtime::PlayerSettings& settings) override;
};

}  // namespace plim::web
