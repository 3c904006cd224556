// The plim program's command line, run as a process: help and version, usage errors, what the
// surroundings give (COMSPEC, a data directory without the pictures), and a malformed script that
// stops the run before it starts.

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int exit_code = -1;
    std::string out;
    std::string err;
};

class CommandLineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        directory_ = fs::path(::testing::TempDir()) /
                     ("plim-cli-" + std::to_string(getpid()) + "-" + test->name());
        fs::remove_all(directory_);
        fs::create_directories(directory_);
    }
    void TearDown() override { fs::remove_all(directory_); }

    fs::path file(const std::string& name) const { return directory_ / name; }

    void write(const std::string& name, const std::string& text) const {
        std::ofstream(file(name), std::ios::binary) << text;
    }

    static std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Runs plim with the arguments (each quoted by the caller where needed), the environment's
    // variables changed by `assignments` ("NAME=value ..." as the shell takes them).
    Outcome run(const std::string& arguments, const std::string& assignments = "") const {
        const std::string command = assignments + " '" + PLIM_BINARY + "' " + arguments + " >'" +
                                    file("stdout").string() + "' 2>'" + file("stderr").string() +
                                    "' </dev/null";
        const int status = std::system(command.c_str());
        Outcome outcome;
        outcome.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        outcome.out = read(file("stdout"));
        outcome.err = read(file("stderr"));
        return outcome;
    }

    std::string quoted(const std::string& name) const { return "'" + file(name).string() + "'"; }

  private:
    fs::path directory_;
};

TEST_F(CommandLineTest, HelpGoesToStandardOutputWithExitCodeZero) {
    for (const char* option : {"--help", "-h", "--headless --help"}) {
        const Outcome outcome = run(option);
        EXPECT_EQ(outcome.exit_code, 0) << option;
        EXPECT_EQ(outcome.out.rfind("Usage: plim", 0), 0u) << option << ": " << outcome.out;
        EXPECT_NE(outcome.out.find("--headless"), std::string::npos);
        EXPECT_NE(outcome.out.find("--shot T=FILE.png"), std::string::npos);
        EXPECT_TRUE(outcome.err.empty()) << outcome.err;
    }
}

TEST_F(CommandLineTest, VersionGoesToStandardOutputWithExitCodeZero) {
    for (const char* option : {"--version", "-V"}) {
        const Outcome outcome = run(option);
        EXPECT_EQ(outcome.exit_code, 0) << option;
        EXPECT_EQ(outcome.out, std::string("plim ") + PLIM_VERSION + "\n") << option;
        EXPECT_TRUE(outcome.err.empty()) << option << ": " << outcome.err;
    }
}

TEST_F(CommandLineTest, AUsageErrorIsOneLineNamingTheProblemAndOneThatPointsToTheHelp) {
    struct Case {
        const char* arguments;
        const char* first_line;  // of standard error, from its start
    };
    const Case cases[] = {
        {"--bogus", "plim: unknown option '--bogus'"},
        {"-x", "plim: unknown option '-x'"},
        {"--headless extra", "plim: unknown option 'extra'"},
        {"--headless --clock", "plim: --clock needs a value"},
        {"--headless --clock 24:00:00", "plim: --clock takes HH:MM:SS.hh"},
        {"--headless --clock 12:00", "plim: --clock takes HH:MM:SS.hh"},
        {"--headless --speed 0", "plim: --speed takes a whole number"},
        {"--headless --speed fast", "plim: --speed takes a whole number"},
        {"--headless --shot 1.5", "plim: --shot takes T=FILE.png"},
        {"--headless --shot soon=x.png", "plim: --shot takes T=FILE.png"},
        {"--headless --script", "plim: --script needs a value"},
        {"--record", "plim: --record needs a value"},
        {"--scale 0", "plim: --scale takes a whole number 1 to 16 or 'fit'"},
        {"--volume 101", "plim: --volume takes a whole number 0 to 100"},
        {"--watch", "plim: --watch needs a value"},
        {"--watch a.plim --script b.plim", "plim: a replay to watch is played as a script"},
        {"not-a-file-here", "plim: unknown option 'not-a-file-here'"},
        // The options that only the headless host takes, in the window.
        {"--shot 1=x.png", "plim: --shot needs --headless"},
        {"--nosound --shot end=x.png --clock 10:00:00", "plim: --shot needs --headless"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = run(c.arguments);
        EXPECT_EQ(outcome.exit_code, 2) << c.arguments;
        EXPECT_TRUE(outcome.out.empty()) << c.arguments << ": " << outcome.out;
        const auto first_end = outcome.err.find('\n');
        ASSERT_NE(first_end, std::string::npos) << c.arguments << ": " << outcome.err;
        EXPECT_EQ(outcome.err.substr(0, first_end).rfind(c.first_line, 0), 0u)
            << c.arguments << ": " << outcome.err;
        EXPECT_EQ(outcome.err.substr(first_end + 1), "Try 'plim --help'.\n") << c.arguments;
    }
}

TEST_F(CommandLineTest, TheSurroundingsOfAHeadlessGame) {
    fs::create_directories(file("empty"));
    fs::create_directories(file("half"));
    fs::copy_file(fs::path(PLIM_TEST_DATA_DIR) / "GRID4.PCX", file("half") / "grid4.pcx",
                  fs::copy_options::overwrite_existing);
    struct Case {
        std::string assignments;
        std::string arguments;
        int exit_code;
        std::string error;  // all of standard error
    };
    const std::string data = std::string("--data-dir '") + PLIM_TEST_DATA_DIR + "'";
    const Case cases[] = {
        {"", data, 0, ""},
        // An empty COMSPEC is no interpreter at all, not one named "".
        {"COMSPEC=", data, 0, ""},
        {"COMSPEC=C:\\\\COMMAND.COM", data, 0, ""},
        {"COMSPEC=C:\\\\DOS\\\\4DOS.COM", data, 1, "plim: Illegal function call in shell\n"},
        // Without the pictures the game goes on, after one line naming where it looked.
        {"", "--data-dir " + quoted("empty"), 0,
         "plim: GRID4.PCX and HAPPY.PCX not found (looked in " + file("empty").string() + ")\n"},
        {"", "--data-dir " + quoted("half"), 0,
         "plim: HAPPY.PCX not found (looked in " + file("half").string() + ")\n"},
        {"", "--data-dir " + quoted("nowhere"), 0,
         "plim: GRID4.PCX and HAPPY.PCX not found (looked in " + file("nowhere").string() + ")\n"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = run("--headless " + c.arguments, c.assignments);
        EXPECT_EQ(outcome.exit_code, c.exit_code) << c.assignments << " " << c.arguments;
        EXPECT_EQ(outcome.err, c.error) << c.assignments << " " << c.arguments;
        EXPECT_NE(outcome.out.find("score 0\n"), std::string::npos) << c.arguments;
    }
}

TEST_F(CommandLineTest, AMalformedScriptStopsTheRunBeforeItStarts) {
    write("bad.script", "0.5 move 10 10\n# fine so far\n1 key ctrl+x\n2 key a\n");
    const Outcome outcome = run("--headless --script " + quoted("bad.script") + " --trace " +
                                quoted("trace.jsonl") + " --shot end=" + quoted("end.png"));
    EXPECT_EQ(outcome.exit_code, 2);
    EXPECT_NE(outcome.err.find("bad.script: script line 3: unknown key 'ctrl+x'"),
              std::string::npos)
        << outcome.err;
    EXPECT_TRUE(outcome.out.empty()) << "no score: the game never ran";
    EXPECT_FALSE(fs::exists(file("trace.jsonl")));
    EXPECT_FALSE(fs::exists(file("end.png")));
}

TEST_F(CommandLineTest, ARecordingPlaysTheGameBackExactlyWithItsOwnClock) {
    write("keys.script", "3 key ctrl+prtsc\n3.2 key ctrl+prtsc\n110 key a\n");
    const Outcome played =
        run("--headless --clock 23:59:30 --autoplay --script " + quoted("keys.script") +
            " --record " + quoted("game.rec") + " --trace " + quoted("played.jsonl"));
    ASSERT_EQ(played.exit_code, 0) << played.err;
    const std::string recording = read(file("game.rec"));
    EXPECT_EQ(recording.rfind("clock 23:59:30.00\n", 0), 0u) << recording.substr(0, 80);
    EXPECT_NE(recording.find(" move "), std::string::npos) << "the simulated player's moves";
    EXPECT_NE(recording.find("110.000000000 key a\n"), std::string::npos);

    const Outcome replayed =
        run("--headless --script " + quoted("game.rec") + " --trace " + quoted("replayed.jsonl"));
    ASSERT_EQ(replayed.exit_code, 0) << replayed.err;
    EXPECT_EQ(replayed.out, played.out);  // the score line
    EXPECT_EQ(read(file("replayed.jsonl")), read(file("played.jsonl")));

    const Outcome clash = run("--headless --clock 10:00:00 --script " + quoted("game.rec"));
    EXPECT_EQ(clash.exit_code, 2);
    EXPECT_NE(clash.err.find("leave out --clock"), std::string::npos) << clash.err;
}

TEST_F(CommandLineTest, TheBestGamesKeptAreListedAndWatched) {
    const std::string state = "XDG_STATE_HOME=" + quoted("state");
    const Outcome none = run("--scores", state);
    EXPECT_EQ(none.exit_code, 0);
    EXPECT_EQ(none.out.rfind("No games kept yet", 0), 0u) << none.out;

    // A game recorded headless, kept as the window keeps its best games.
    write("game.rec", "");
    ASSERT_EQ(run("--headless --autoplay --record " + quoted("game.rec")).exit_code, 0);
    fs::create_directories(file("state") / "plim" / "replays");
    fs::copy_file(file("game.rec"),
                  file("state") / "plim" / "replays" / "plim-2026-12-21-1405-540.plim");
    write("state/plim/best-games", "120 2026-12-20 09:00\n540 2026-12-21 14:05 daily\n");
    const Outcome listed = run("--scores", state);
    EXPECT_EQ(listed.exit_code, 0) << listed.err;
    EXPECT_EQ(listed.out,
              " 1.   540  21 December 2026, 14:05  day's game\n"
              " 2.   120  20 December 2026, 09:00\n");

    const std::string data = std::string(" --data-dir '") + PLIM_TEST_DATA_DIR + "'";
    const Outcome recorded = run("--headless --script " + quoted("game.rec") + data);
    const Outcome best = run("--headless --watch best" + data, state);
    EXPECT_EQ(best.exit_code, 0) << best.err;
    EXPECT_EQ(best.out, recorded.out);
    EXPECT_EQ(run("--headless --watch 1" + data, state).out, recorded.out);
    const Outcome third = run("--headless --watch 3", state);
    EXPECT_EQ(third.exit_code, 2);
    EXPECT_EQ(third.err, "plim: there is no kept game 3 (2 kept; plim --scores lists them)\n");
    // The kept game of 120 has lost its replay.
    EXPECT_NE(run("--headless --watch 2", state).err.find("cannot read the script"),
              std::string::npos);
    // A replay file alone on the command line is watched, as --watch FILE.
    const Outcome alone = run(quoted("gone.plim"), state);
    EXPECT_EQ(alone.exit_code, 2);
    EXPECT_NE(alone.err.find("cannot read the script"), std::string::npos) << alone.err;
}

TEST_F(CommandLineTest, AMissingScriptStopsTheRunBeforeItStarts) {
    const Outcome outcome = run("--headless --script " + quoted("missing.script"));
    EXPECT_EQ(outcome.exit_code, 2);
    EXPECT_NE(outcome.err.find("cannot read the script"), std::string::npos) << outcome.err;
    EXPECT_TRUE(outcome.out.empty());
}

}  // namespace
