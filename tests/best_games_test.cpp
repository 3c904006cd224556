// The ten best games: their order (best first, of equal scores the earlier), an eleventh game,
// the list's text read back and a damaged line among good ones; the list's file and the replays
// beside it across runs, a game falling out taking its replay with it; and the window's store,
// which still reads the best-score file of before.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "hosts/common/best_games.h"
#include "hosts/files/best_games_file.h"
#include "hosts/files/user_files.h"
#include "hosts/files/window_score_shelf.h"
#include "hosts/realtime/kept_scores.h"
#include "player_files_fixture.h"

namespace plim::hosts {
namespace {

namespace fs = std::filesystem;

// Every game falls in December 2026 at 14 hours, so the day and the minute alone decide which of
// two equal scores is the earlier.
PlayedGame game(int score, int day, int minute = 0, bool daily = false) {
    return {score, DateAndTime{{2026, 12, day}, 14, minute}, daily};
}

// The scores in the list's own order, so that one comparison checks both the order and how many
// are kept.
std::vector<int> scores_of(const BestGames& games) {
    std::vector<int> scores;
    for (const PlayedGame& kept : games.games()) {
        scores.push_back(kept.score);
    }
    return scores;
}

TEST(BestGames, BestFirstAndOfEqualScoresTheEarlierFirst) {
    BestGames games;
    // A place counts from 0 and holds only for the moment of adding: the 300 of day 10 goes in at
    // 0 and ends at 2, behind the 500 and the 300 of day 9.
    EXPECT_EQ(games.add(game(300, 10)).place, 0u);
    EXPECT_EQ(games.add(game(500, 11)).place, 0u);
    EXPECT_EQ(games.add(game(300, 12)).place, 2u);  // after the earlier 300
    EXPECT_EQ(games.add(game(300, 9)).place, 1u);   // a clock set back: the earlier goes first
    EXPECT_EQ(scores_of(games), (std::vector<int>{500, 300, 300, 300}));
    // Three of the scores are equal, so only the dates can show which 300 stands where.
    EXPECT_EQ(games.games()[1].played.date.day, 9);
    EXPECT_EQ(games.games()[3].played.date.day, 12);
}

// The best score is none until a game scores, and the list agrees with it.
TEST(BestGames, AGameThatScoredNothingIsNoBestGame) {
    BestGames games;
    EXPECT_EQ(games.add(game(0, 10)).place, std::nullopt);
    EXPECT_TRUE(games.empty());
    EXPECT_TRUE(BestGames::read("0 2026-12-10 14:00\n").games.empty());
    // A score of 0 is left out without counting as damage; bad_line is 0 when no line is bad.
    EXPECT_EQ(BestGames::read("0 2026-12-10 14:00\n").bad_line, 0);
}

TEST(BestGames, AnEleventhGameIsKeptOnlyWhenItBeatsTheTenth) {
    BestGames games;
    // The scores rise, so each game goes in at the front and the 100 of day 1 ends as the tenth.
    for (int i = 1; i <= 10; ++i) {
        EXPECT_FALSE(games.add(game(i * 100, i)).dropped);
    }
    const auto worse = games.add(game(100, 20));  // equal to the tenth, but later
    EXPECT_EQ(worse.place, std::nullopt);
    EXPECT_EQ(worse.dropped, std::nullopt);
    // 150 lies between the ninth, 200, and the tenth, 100. The game pushed out is handed back in
    // dropped, whereas a refused game, as above, leaves both fields empty.
    const auto better = games.add(game(150, 21));
    EXPECT_EQ(better.place, 9u);
    EXPECT_EQ(better.dropped, game(100, 1));
    EXPECT_EQ(games.games().size(), BestGames::kKept);
    EXPECT_EQ(games.games().back(), game(150, 21));
}

TEST(BestGames, TheTextReadsBackAndADamagedLineIsLeftOut) {
    BestGames games;
    games.add(game(540, 21, 5, true));
    games.add(game(980, 20, 59));
    EXPECT_EQ(games.text(), "980 2026-12-20 14:59\n540 2026-12-21 14:05 daily\n");
    const auto again = BestGames::read(games.text());
    EXPECT_EQ(again.bad_line, 0);
    EXPECT_EQ(again.games.games(), games.games());

    const auto damaged = BestGames::read(
        "540 2026-12-21 14:05 daily\r\n\n98x 2026-12-20 14:59\n700 2026-02-30 10:00\n"
        "120 2026-12-22 09:00 extra\n600 2026-12-23 08:00\n");
    EXPECT_EQ(damaged.bad_line, 3);
    EXPECT_EQ(scores_of(damaged.games), (std::vector<int>{600, 540}));
    EXPECT_TRUE(damaged.games.games()[1].daily);
    EXPECT_TRUE(BestGames::read("").games.empty());
}

TEST(BestGames, ALineAsAPlayerReadsItAndAReplaysName) {
    // The place passed in counts from 0 and the one shown from 1; place and score are padded on
    // the left so that the lines stay in columns up to the tenth.
    EXPECT_EQ(shown_line(0, game(540, 21, 5, true)),
              " 1.   540  21 December 2026, 14:05  day's game");
    EXPECT_EQ(shown_line(9, game(0, 1)), "10.     0  1 December 2026, 14:00");
    EXPECT_EQ(replay_file_name(game(540, 1, 5)), "plim-2026-12-01-1405-540.plim");
}

class BestGamesFileTest : public PlayerFilesTest {
  protected:
    // A missing directory gives an empty list, since iterating over it would throw. The names are
    // sorted because directory iteration has no set order.
    std::vector<std::string> replays() const {
        std::vector<std::string> names;
        if (fs::exists(directory_ / "replays")) {
            for (const auto& entry : fs::directory_iterator(directory_ / "replays")) {
                names.push_back(entry.path().filename().string());
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(BestGamesFileTest, KeepsTheTenAndTheirReplaysAcrossRuns) {
    {
        // This block ends the first object before the next is made, standing for the end of a run.
        files::BestGamesFile file(directory_ / "best-games", err_);
        EXPECT_TRUE(file.games().empty());
        for (int i = 1; i <= 10; ++i) {
            // The replay's last line carries the game's number, so the text read back below shows
            // whose replay it is. An optional holding place 0 still counts as true.
            EXPECT_TRUE(file.offer(game(i * 10, i), "clock 10:00:00.00\n# " + std::to_string(i)));
        }
    }
    files::BestGamesFile again(directory_ / "best-games", err_);
    EXPECT_EQ(scores_of(again.games()),
              (std::vector<int>{100, 90, 80, 70, 60, 50, 40, 30, 20, 10}));
    EXPECT_EQ(replays().size(), 10u);
    EXPECT_EQ(files::read_whole_file(again.replay_path(game(30, 3))), "clock 10:00:00.00\n# 3");
    // An eleventh game that is not among the ten leaves everything as it was; one that is takes
    // the tenth's place and its replay.
    EXPECT_EQ(again.offer(game(5, 11), "x"), std::nullopt);
    // 55 comes after 100, 90, 80, 70 and 60, hence place 5, and pushes out the 10 of day 1.
    EXPECT_EQ(again.offer(game(55, 12), "y"), 5u);
    EXPECT_EQ(replays().size(), 10u);
    EXPECT_FALSE(fs::exists(again.replay_path(game(10, 1))));
    EXPECT_TRUE(fs::exists(again.replay_path(game(55, 12))));
    // Read by a third object while the second is still alive: offer itself has written the list,
    // without waiting for a destructor.
    EXPECT_EQ(scores_of(files::BestGamesFile(directory_ / "best-games", err_).games()),
              (std::vector<int>{100, 90, 80, 70, 60, 55, 50, 40, 30, 20}));
    EXPECT_EQ(err_.str(), "");
}

TEST_F(BestGamesFileTest, ADamagedListIsSaidInOneLineAndWrittenAnewByTheNextGame) {
    // The hex escape stops at the g, which is no hex digit; a word beginning with a to f would be
    // drawn into it.
    ASSERT_FALSE(files::replace_file(directory_ / "best-games",
                                     "300 2026-12-01 10:00\n\x01garbage\n200 2026-12-02 10:00\n"));
    files::BestGamesFile file(directory_ / "best-games", err_);
    EXPECT_EQ(scores_of(file.games()), (std::vector<int>{300, 200}));
    const std::string said = err_.str();
    EXPECT_NE(said.find("best-games cannot be read from line 2"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    // The whole list is written again from the games that could be read, so the damaged line is
    // gone and the 250 stands between the two good ones.
    file.offer(game(250, 3), "z");
    EXPECT_EQ(files::read_whole_file(directory_ / "best-games"),
              "300 2026-12-01 10:00\n250 2026-12-03 14:00\n200 2026-12-02 10:00\n");
}

TEST_F(BestGamesFileTest, TheWindowsStoreStillReadsTheBestScoreOfBefore) {
    ASSERT_FALSE(files::replace_file(directory_ / "state" / "plim" / "best-score", "900\n"));
    const char* kept = std::getenv("XDG_STATE_HOME");
    // Copied into a string before setenv, which may leave the pointer from getenv dangling.
    const std::optional<std::string> before =
        kept ? std::optional<std::string>(kept) : std::nullopt;
    setenv("XDG_STATE_HOME", (directory_ / "state").c_str(), 1);
    {
        files::WindowScoreShelf shelf(err_);
        realtime::KeptScores store(shelf);
        EXPECT_EQ(store.best(), 900);
        EXPECT_TRUE(store.best_games().empty());
        // The 900 of the old file counts as the best score but is not in the list, so a 500 still
        // takes first place there.
        EXPECT_EQ(store.offer(game(500, 1), "a"), 0u);
        EXPECT_EQ(store.offer(game(950, 2), "b"), 0u);
    }
    files::WindowScoreShelf shelf(err_);
    const realtime::KeptScores again(shelf);
    EXPECT_EQ(again.best(), 950);
    EXPECT_EQ(scores_of(again.best_games()), (std::vector<int>{950, 500}));
    EXPECT_EQ(files::read_whole_file(directory_ / "state" / "plim" / "best-score"), "950\n");
    // The environment belongs to the whole process, so later tests would see the change. The
    // checks since setenv are EXPECTs, which carry on after a failure; an ASSERT among them would
    // return before this point. A variable that was not set is removed, not left empty.
    if (before) {
        setenv("XDG_STATE_HOME", before->c_str(), 1);
    } else {
        unsetenv("XDG_STATE_HOME");
    }
    EXPECT_EQ(err_.str(), "");
}

}  // namespace
}  // namespace plim::hosts
