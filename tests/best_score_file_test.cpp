// The best-score file: missing is 0, damaged is said once and replaced by the next better score,
// written only when beaten and atomically, a directory made as needed, and a write that fails
// said in one line while the best is still kept for the run; the day's best of each date in a file
// of its own beside it.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "hosts/files/best_score_file.h"
#include "player_files_fixture.h"

namespace plim::files {
namespace {

namespace fs = std::filesystem;

class BestScoreFileTest : public PlayerFilesTest {
  protected:
    fs::path file() const { return directory_ / "state" / "plim" / "best-score"; }
    void write_text(const std::string& text) const { PlayerFilesTest::write_text(file(), text); }
    std::string read_text() const { return PlayerFilesTest::read_text(file()); }
    int entries() const {
        return static_cast<int>(
            std::distance(fs::directory_iterator(file().parent_path()), fs::directory_iterator()));
    }
};

TEST_F(BestScoreFileTest, AMissingFileIsNoneAndTheFirstScoreMakesItsDirectory) {
    BestScoreFile best(file(), err_);
    EXPECT_EQ(best.best(), 0);
    EXPECT_FALSE(fs::exists(file()));
    best.keep(120);
    EXPECT_EQ(best.best(), 120);
    EXPECT_EQ(read_text(), "120\n");
    EXPECT_EQ(err_.str(), "");
    EXPECT_EQ(BestScoreFile(file(), err_).best(), 120);
}

TEST_F(BestScoreFileTest, ReplacedWholeWithNothingLeftBeside) {
    write_text("500\n");
    BestScoreFile best(file(), err_);
    EXPECT_EQ(best.best(), 500);
    struct stat before {};
    ASSERT_EQ(stat(file().c_str(), &before), 0);
    best.keep(980);
    // A new file renamed over the old one, never the old one rewritten in place.
    struct stat after {};
    ASSERT_EQ(stat(file().c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(read_text(), "980\n");
    EXPECT_EQ(entries(), 1);
    EXPECT_EQ(err_.str(), "");
}

TEST_F(BestScoreFileTest, ReadsTolerantlyAndSaysOnceWhenTheFileIsDamaged) {
    struct Case {
        std::string text;
        int best;  // -1: damaged
    };
    for (const Case& c : std::vector<Case>{{"980", 980},
                                           {"  42 \r\n", 42},
                                           {"", -1},
                                           {"abc\n", -1},
                                           {"12abc", -1},
                                           {"-5\n", -1},
                                           {"99999999999999999999", -1},
                                           {std::string("7\0", 2), -1}}) {
        write_text(c.text);
        std::ostringstream err;
        BestScoreFile best(file(), err);
        if (c.best >= 0) {
            EXPECT_EQ(best.best(), c.best) << c.text;
            EXPECT_EQ(err.str(), "") << c.text;
            continue;
        }
        EXPECT_EQ(best.best(), 0) << c.text;
        const std::string said = err.str();
        EXPECT_EQ(said.rfind("plim: ", 0), 0u) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find(file().string()), std::string::npos) << said;
        // The next score kept replaces it.
        best.keep(10);
        EXPECT_EQ(read_text(), "10\n") << c.text;
    }
}

TEST_F(BestScoreFileTest, AWriteThatFailsIsSaidInOneLineAndTheBestKeptForTheRun) {
    // The state directory is a plain file: no directory can be made in it, whoever runs this.
    std::ofstream(directory_ / "state") << "not a directory";
    BestScoreFile best(file(), err_);
    best.keep(300);
    EXPECT_EQ(best.best(), 300);
    const std::string said = err_.str();
    EXPECT_EQ(said.rfind("plim: cannot keep the best score in ", 0), 0u) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

TEST(BestScoreFilePath, FollowsXdgStateHomeElseHomeAndKeepsEachDaysBestApart) {
    const auto kept = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    const auto xdg = kept("XDG_STATE_HOME");
    const auto home = kept("HOME");
    setenv("XDG_STATE_HOME", "/x/state", 1);
    setenv("HOME", "/h", 1);
    const hosts::CalendarDate day{2026, 12, 21};
    EXPECT_EQ(BestScoreFile::default_path(), fs::path("/x/state/plim/best-score"));
    EXPECT_EQ(BestScoreFile::daily_path(day), fs::path("/x/state/plim/day-best/2026-12-21"));
    unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(BestScoreFile::default_path(), fs::path("/h/.local/state/plim/best-score"));
    EXPECT_EQ(BestScoreFile::daily_path(day), fs::path("/h/.local/state/plim/day-best/2026-12-21"));
    unsetenv("HOME");
    EXPECT_EQ(BestScoreFile::default_path(), std::nullopt);
    EXPECT_EQ(BestScoreFile::daily_path(day), std::nullopt);
    for (const auto& [name, value] : {std::pair{"XDG_STATE_HOME", xdg}, std::pair{"HOME", home}}) {
        if (value) {
            setenv(name, value->c_str(), 1);
        }
    }
}

}  // namespace
}  // namespace plim::files
