// The score store of both real-time hosts: the best score kept only when a game beats it, none
// while no game has scored, and the best games as the host's shelf keeps them.

#include "hosts/realtime/kept_scores.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace plim::realtime {
namespace {

// A shelf in memory that counts what it is asked to write.
class MemoryShelf final : public ScoreShelf {
  public:
    explicit MemoryShelf(int best) : best_(best) {}

    int kept_best() const override { return best_; }
    void keep_best(int score) override {
        best_ = score;
        ++best_writes;
    }
    const hosts::BestGames& kept_games() const override { return games_; }
    std::optional<std::size_t> keep_game(const hosts::PlayedGame& game,
                                         std::string_view recording) override {
        recordings.emplace_back(recording);
        return games_.add(game).place;
    }

    int best_writes = 0;
    std::vector<std::string> recordings;

  private:
    int best_;
    hosts::BestGames games_;
};

hosts::PlayedGame game(int score) {
    return {.score = score, .played = {{2026, 12, 1}, 14, 0}, .daily = false};
}

TEST(KeptScores, TheBestIsKeptOnlyWhenBeatenAndIsNoneWhileNoGameScored) {
    struct Case {
        int kept;
        int score;
        std::optional<int> best_before;
        std::optional<int> best_after;
        int writes;
    };
    for (const Case& c : std::vector<Case>{{0, 0, std::nullopt, std::nullopt, 0},
                                           {0, 120, std::nullopt, 120, 1},
                                           {500, 490, 500, 500, 0},
                                           {500, 500, 500, 500, 0},
                                           {500, 980, 500, 980, 1}}) {
        MemoryShelf shelf(c.kept);
        KeptScores store(shelf);
        EXPECT_EQ(store.best(), c.best_before) << c.kept << " then " << c.score;
        store.offer(game(c.score), "recording");
        EXPECT_EQ(store.best(), c.best_after) << c.kept << " then " << c.score;
        EXPECT_EQ(shelf.best_writes, c.writes) << c.kept << " then " << c.score;
    }
}

TEST(KeptScores, EveryGameOfferedGoesToTheShelfsBestGamesWithItsRecording) {
    MemoryShelf shelf(0);
    KeptScores store(shelf);
    EXPECT_EQ(store.offer(game(50), "a"), 0u);
    EXPECT_EQ(store.offer(game(90), "b"), 0u);
    EXPECT_EQ(store.offer(game(70), "c"), 1u);
    EXPECT_EQ(shelf.recordings, (std::vector<std::string>{"a", "b", "c"}));
    ASSERT_EQ(store.best_games().games().size(), 3u);
    EXPECT_EQ(store.best_games().games()[0].score, 90);
    EXPECT_EQ(store.best(), 90);
}

}  // namespace
}  // namespace plim::realtime
