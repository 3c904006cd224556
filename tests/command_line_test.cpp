// The plim program's command line, run as a process: help and version, usage errors, and a
// malformed script that stops the run before it starts.

#include <sys/wait.h>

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
        directory_ = fs::path(::testing::TempDir()) / (std::string("plim-cli-") + test->name());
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

    // Runs plim with the arguments (each quoted by the caller where needed).
    Outcome run(const std::string& arguments) const {
        const std::string command = std::string("'") + PLIM_BINARY + "' " + arguments + " >'" +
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
    const Outcome outcome = run("--version");
    EXPECT_EQ(outcome.exit_code, 0);
    EXPECT_EQ(outcome.out, std::string("plim ") + PLIM_VERSION + "\n");
    EXPECT_TRUE(outcome.err.empty()) << outcome.err;
}

TEST_F(CommandLineTest, UsageErrorsGoToStandardErrorWithExitCodeTwo) {
    struct Case {
        const char* arguments;
        const char* complaint;
    };
    const Case cases[] = {
        {"--bogus", "unknown option '--bogus'"},
        {"--headless extra", "unknown option 'extra'"},
        {"--headless --clock", "--clock needs a value"},
        {"--headless --clock 24:00:00", "--clock takes HH:MM:SS.hh"},
        {"--headless --clock 12:00", "--clock takes HH:MM:SS.hh"},
        {"--headless --speed 0", "--speed takes a whole number"},
        {"--headless --speed fast", "--speed takes a whole number"},
        {"--headless --shot 1.5", "--shot takes T=FILE.png"},
        {"--headless --shot soon=x.png", "--shot takes T=FILE.png"},
        {"--headless --script", "--script needs a value"},
        {"--record", "--record needs a value"},
        {"--shot 1=x.png", "--shot needs --headless"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = run(c.arguments);
        EXPECT_EQ(outcome.exit_code, 2) << c.arguments;
        EXPECT_TRUE(outcome.out.empty()) << c.arguments << ": " << outcome.out;
        EXPECT_NE(outcome.err.find(c.complaint), std::string::npos)
            << c.arguments << ": " << outcome.err;
        EXPECT_NE(outcome.err.find("Usage: plim"), std::string::npos) << c.arguments;
    }
}

TEST_F(CommandLineTest, AMalformedScriptStopsTheRunBeforeItStarts) {
    write("bad.script", "0.5 move 10 10\n# fine so far\n1 key ctrl+x\n2 key a\n");
    const Outcome outcome = run("--headless --script " + quoted("bad.script") + " --trace " +
                                quoted("trace.jsonl") + " --shot end=" + quoted("end.png"));
    EXPECT_EQ(outcome.exit_code, 2);
    EXPECT_NE(outcome.err.find("bad.script: script line 3: unknown key 'ctrl+x'"), std::string::npos)
        << outcome.err;
    EXPECT_TRUE(outcome.out.empty()) << "no score: the game never ran";
    EXPECT_FALSE(fs::exists(file("trace.jsonl")));
    EXPECT_FALSE(fs::exists(file("end.png")));
}

TEST_F(CommandLineTest, ARecordingPlaysTheGameBackExactlyWithItsOwnClock) {
    write("keys.script", "3 key ctrl+prtsc\n3.2 key ctrl+prtsc\n110 key a\n");
    const Outcome played = run("--headless --clock 23:59:30 --autoplay --script " +
                               quoted("keys.script") + " --record " + quoted("game.rec") +
                               " --trace " + quoted("played.jsonl"));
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

TEST_F(CommandLineTest, AMissingScriptStopsTheRunBeforeItStarts) {
    const Outcome outcome = run("--headless --script " + quoted("missing.script"));
    EXPECT_EQ(outcome.exit_code, 2);
    EXPECT_NE(outcome.err.find("cannot read the script"), std::string::npos) << outcome.err;
    EXPECT_TRUE(outcome.out.empty());
}

}  // namespace
