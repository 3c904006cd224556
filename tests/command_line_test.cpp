// The plim program's command line, run as a process: help and version, usage errors, what the
// surroundings give (COMSPEC, a data directory without the pictures), and a malformed script that
// stops the run before it starts.

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/common/calendar_date.h"
#include "hosts/common/daily_clock.h"
#include "hosts/common/time_text.h"

namespace {

namespace fs = std::filesystem;
namespace hosts = plim::hosts;

// What one run of plim left behind. The output streams are copied into strings, so an Outcome
// stays valid after a later run overwrites the files they came from.
struct Outcome {
    // -1 lies outside the 0 to 255 a process can exit with, so a run without an exit code cannot
    // match an expected one.
    int exit_code = -1;
    std::string out;
    std::string err;
};

// Gives each test its own directory, named by process id and test name, so tests run in parallel
// processes do not write over each other's recordings and traces.
class CommandLineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        directory_ = fs::path(::testing::TempDir()) /
                     ("plim-cli-" + std::to_string(getpid()) + "-" + test->name());
        // The directory is cleared first because an interrupted run may have left it behind under
        // a process id that has come round again. Some tests check that a file does not exist, and
        // a leftover would fail them. Removing a path that is not there is no error.
        fs::remove_all(directory_);
        fs::create_directories(directory_);
    }
    void TearDown() override { fs::remove_all(directory_); }

    // Joins the path and creates nothing. The name may hold subdirectories, as
    // "state/plim/best-games" does, and these must exist before anything is written there.
    fs::path file(const std::string& name) const { return directory_ / name; }

    // The temporary stream is closed at the end of the statement, so the text is on disk before a
    // following run() reads it. Binary mode keeps the line ends as given.
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(file(name), std::ios::binary) << text;
    }

    // Takes the whole file byte for byte. A file that cannot be opened gives an empty string, not
    // an error.
    static std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Runs plim with the arguments (each quoted by the caller where needed), the environment's
    // variables changed by `assignments` ("NAME=value ..." as the shell takes them).
    Outcome run(const std::string& arguments, const std::string& assignments = "") const {
        // The assignments stand directly before the program, so the shell applies them to this one
        // process and the test's own environment is untouched. An "env -u NAME" prefix works in
        // the same place. The paths are in single quotes and so must not contain one. Input from
        // /dev/null keeps a run from waiting on a terminal.
        const std::string command = assignments + " '" + PLIM_BINARY + "' " + arguments + " >'" +
                                    file("stdout").string() + "' 2>'" + file("stderr").string() +
                                    "' </dev/null";
        // Blocks until plim has ended, so both output files are complete when they are read below.
        const int status = std::system(command.c_str());
        Outcome outcome;
        // The status is that of the shell. When the shell reports a plim killed by a signal, it
        // does so as a code above 128, which also differs from the 0, 1 and 2 the tests expect.
        outcome.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        outcome.out = read(file("stdout"));
        outcome.err = read(file("stderr"));
        return outcome;
    }

    // For names put into run()'s arguments or assignments: the quotes keep a temporary directory
    // with spaces in its path as one word.
    std::string quoted(const std::string& name) const { return "'" + file(name).string() + "'"; }

  private:
    fs::path directory_;
};

TEST_F(CommandLineTest, HelpGoesToStandardOutputWithExitCodeZero) {
    // The last case shows that help is given even when another option has already chosen the
    // headless host.
    for (const char* option : {"--help", "-h", "--headless --help"}) {
        const Outcome outcome = run(option);
        EXPECT_EQ(outcome.exit_code, 0) << option;
        // rfind with position 0 can match nowhere but at the start, so a result of 0 means "starts
        // with". The other tests check their prefixes in the same way.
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
        // The whole output is compared, so an extra line or a missing newline fails. PLIM_VERSION
        // is a string macro that has to come from the build.
        EXPECT_EQ(outcome.out, std::string("plim ") + PLIM_VERSION + "\n") << option;
        EXPECT_TRUE(outcome.err.empty()) << option << ": " << outcome.err;
    }
}

TEST_F(CommandLineTest, AUsageErrorIsOneLineNamingTheProblemAndOneThatPointsToTheHelp) {
    struct Case {
        const char* arguments;
        const char* first_line;  // of standard error, from its start
    };
    // With --daily the form of the next word decides: 2026-13-01 is written as a date, so it is
    // taken and refused as no real day, while "tomorrow" is not, so it is left to be read as an
    // option of its own. 2027 is no leap year, hence no 29 February. The pairs that clash are
    // given in both orders where the order could matter, as with --daily and --clock.
    const Case cases[] = {
        {"--bogus", "plim: unknown option '--bogus'"},
        {"-x", "plim: unknown option '-x'"},
        {"--headless extra", "plim: unknown option 'extra'"},
        {"--headless --clock", "plim: --clock needs a value"},
        {"--headless --clock 24:00:00", "plim: --clock takes HH:MM:SS.hh"},
        {"--headless --clock 12:00", "plim: --clock takes HH:MM:SS.hh"},
        {"--headless --speed 0", "plim: --speed takes a whole number"},
        {"--headless --speed fast", "plim: --speed takes a whole number"},
        {"--headless --speed 1000000001", "plim: --speed takes a whole number"},
        // --daily takes the next word when it is a date; one written as a date must be a day.
        {"--headless --daily 2026-13-01",
         "plim: --daily takes a day of the calendar, YYYY-MM-DD; there is no 2026-13-01"},
        {"--headless --daily 2027-02-29",
         "plim: --daily takes a day of the calendar, YYYY-MM-DD; there is no 2027-02-29"},
        {"--headless --daily tomorrow", "plim: unknown option 'tomorrow'"},
        {"--headless --daily --clock 10:00:00", "plim: --daily and --clock both set the clock"},
        {"--clock 10:00:00 --daily 2026-12-21", "plim: --daily and --clock both set the clock"},
        {"--headless --shot 1.5", "plim: --shot takes T=FILE.png"},
        {"--headless --shot soon=x.png", "plim: --shot takes T=FILE.png"},
        {"--headless --script", "plim: --script needs a value"},
        {"--record", "plim: --record needs a value"},
        {"--scale 0", "plim: --scale takes a whole number 1 to 16, 'fit' or 'whole'"},
        {"--volume 101", "plim: --volume takes a whole number 0 to 100"},
        {"--watch", "plim: --watch needs a value"},
        {"--watch a.plim --script b.plim", "plim: a replay to watch is played as a script"},
        {"not-a-file-here", "plim: unknown option 'not-a-file-here'"},
        {"a.plim --nosound b.plim",
         "plim: one replay is watched at a time, not 'a.plim' and 'b.plim'"},
        // The options that only the headless host takes, in the window.
        {"--shot 1=x.png", "plim: --shot needs --headless"},
        {"--nosound --shot end=x.png --clock 10:00:00", "plim: --shot needs --headless"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = run(c.arguments);
        // 2 stands for a command line or script that is refused. A run that fails later, as for
        // want of a display or in the shell call, is expected to give 1 in the tests below.
        EXPECT_EQ(outcome.exit_code, 2) << c.arguments;
        EXPECT_TRUE(outcome.out.empty()) << c.arguments << ": " << outcome.out;
        const auto first_end = outcome.err.find('\n');
        // An assertion, since the two checks after it cut the text at this newline. With npos,
        // first_end + 1 would wrap round to 0 and compare the whole text.
        ASSERT_NE(first_end, std::string::npos) << c.arguments << ": " << outcome.err;
        // The expected text is a prefix, so the first line may go on, for instance to repeat the
        // bad value.
        EXPECT_EQ(outcome.err.substr(0, first_end).rfind(c.first_line, 0), 0u)
            << c.arguments << ": " << outcome.err;
        // Everything after the first newline must be exactly this, which holds the message to two
        // lines.
        EXPECT_EQ(outcome.err.substr(first_end + 1), "Try 'plim --help'.\n") << c.arguments;
    }
}

TEST_F(CommandLineTest, ATestsWallSpeedOutsideTwoToSixtyFourIsOneLineAndExitCodeTwo) {
    // The window's, before it opens; without a display a good value comes as far as the window.
    const std::string no_display = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ";
    // 1 and 65 lie just outside the range. "8x" and " 8" check that the value is taken strictly: a
    // number followed by a letter or led by a space is refused, though common parsing functions
    // would accept the 8 in both.
    for (const std::string value : {"1", "0", "65", "-8", "8x", "fast", " 8"}) {
        // Here env, not the shell, takes the assignment, as it follows env's own options. The
        // single quotes carry the empty value and the leading space through unchanged.
        const Outcome outcome =
            run("--nosound", no_display + "PLIM_TEST_WALL_SPEED='" + value + "'");
        EXPECT_EQ(outcome.exit_code, 2) << value;
        EXPECT_TRUE(outcome.out.empty()) << value << ": " << outcome.out;
        EXPECT_EQ(outcome.err,
                  "plim: PLIM_TEST_WALL_SPEED takes a whole number 2 to 64, not '" + value + "'\n");
    }
    // Both ends of the range and a value between. An empty variable counts as not set. These runs
    // get past the check and then fail to open a window, so the code is 1, not 2, and the message
    // must not mention the variable.
    for (const std::string value : {"", "2", "8", "64"}) {
        const Outcome outcome =
            run("--nosound", no_display + "PLIM_TEST_WALL_SPEED='" + value + "'");
        EXPECT_EQ(outcome.exit_code, 1) << value << ": " << outcome.err;
        EXPECT_EQ(outcome.err.find("PLIM_TEST_WALL_SPEED"), std::string::npos) << outcome.err;
    }
}

TEST_F(CommandLineTest, TheSurroundingsOfAHeadlessGame) {
    fs::create_directories(file("empty"));
    fs::create_directories(file("half"));
    // The copy has a lower-case name, so the "half" case also shows that a picture is found
    // whatever the case of its name: the expected message misses HAPPY.PCX alone.
    fs::copy_file(fs::path(PLIM_TEST_DATA_DIR) / "GRID4.PCX", file("half") / "grid4.pcx",
                  fs::copy_options::overwrite_existing);
    struct Case {
        std::string assignments;
        std::string arguments;
        int exit_code;
        std::string error;  // all of standard error
    };
    const std::string data = std::string("--data-dir '") + PLIM_TEST_DATA_DIR + "'";
    // The backslashes are halved twice, by the C++ literal and then by the shell, so
    // "C:\\\\COMMAND.COM" reaches plim as C:\COMMAND.COM. The directory "nowhere" is deliberately
    // not created: a missing directory is reported just as an empty one is.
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
        // This holds for the case that exits with 1 as well: the score line is still printed when
        // the shell call fails. No input is given, so the score is 0.
        EXPECT_NE(outcome.out.find("score 0\n"), std::string::npos) << c.arguments;
    }
}

TEST_F(CommandLineTest, AMalformedScriptStopsTheRunBeforeItStarts) {
    // The bad key is on the third line. The comment line is counted too, so the number in the
    // message matches what an editor shows.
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
    // The last input is at 110 so that something late in the game has to survive the recording. It
    // is looked for below in the form the recorder writes, with nine decimals.
    write("keys.script", "3 key ctrl+prtsc\n3.2 key ctrl+prtsc\n110 key a\n");
    // The clock starts 30 seconds short of midnight, so a game that lasts longer runs across the
    // change of day and the replay has to follow it there.
    const Outcome played =
        run("--headless --clock 23:59:30 --autoplay --script " + quoted("keys.script") +
            " --record " + quoted("game.rec") + " --trace " + quoted("played.jsonl"));
    // Stops here on failure, as the rest of the test needs the recording this run makes.
    ASSERT_EQ(played.exit_code, 0) << played.err;
    const std::string recording = read(file("game.rec"));
    EXPECT_EQ(recording.rfind("clock 23:59:30.00\n", 0), 0u) << recording.substr(0, 80);
    EXPECT_NE(recording.find(" move "), std::string::npos) << "the simulated player's moves";
    EXPECT_NE(recording.find("110.000000000 key a\n"), std::string::npos);

    // Neither --clock nor --autoplay is given: the start clock and the simulated player's moves
    // must both come out of the recording.
    const Outcome replayed =
        run("--headless --script " + quoted("game.rec") + " --trace " + quoted("replayed.jsonl"));
    ASSERT_EQ(replayed.exit_code, 0) << replayed.err;
    EXPECT_EQ(replayed.out, played.out);  // the score line
    // The traces are compared byte for byte, so an event that differs or is shifted in time fails
    // even when the score comes out the same.
    EXPECT_EQ(read(file("replayed.jsonl")), read(file("played.jsonl")));

    // A script with its own clock line does not go together with --clock. It is refused, with
    // neither one silently winning.
    const Outcome clash = run("--headless --clock 10:00:00 --script " + quoted("game.rec"));
    EXPECT_EQ(clash.exit_code, 2);
    EXPECT_NE(clash.err.find("leave out --clock"), std::string::npos) << clash.err;
}

TEST_F(CommandLineTest, TheBestGamesKeptAreListedAndWatched) {
    // Points the store of kept games into the test's directory, so the games of whoever runs the
    // tests are neither read nor changed. The directory does not exist yet, which is the "nothing
    // kept" case of the next two runs.
    const std::string state = "XDG_STATE_HOME=" + quoted("state");
    const Outcome none = run("--scores", state);
    EXPECT_EQ(none.exit_code, 0);
    EXPECT_EQ(none.out.rfind("No games kept yet", 0), 0u) << none.out;
    const Outcome watched_none = run("--headless --watch best", state);
    EXPECT_EQ(watched_none.exit_code, 2);
    EXPECT_EQ(watched_none.err,
              "plim: no game is kept yet: the ten best whole games are kept as they are played\n");

    // A game recorded headless, kept as the window keeps its best games.
    write("game.rec", "");
    ASSERT_EQ(run("--headless --autoplay --record " + quoted("game.rec")).exit_code, 0);
    fs::create_directories(file("state") / "plim" / "replays");
    // The file name carries the date, time and score of the second line of best-games below, and
    // that is how the entry finds its replay. For the game of 120 no such file is made.
    fs::copy_file(file("game.rec"),
                  file("state") / "plim" / "replays" / "plim-2026-12-21-1405-540.plim");
    // The lower score is put first, so the listing below shows that the games are ranked by score
    // and not by their order in the file. The word "daily" becomes "day's game" there.
    write("state/plim/best-games", "120 2026-12-20 09:00\n540 2026-12-21 14:05 daily\n");
    const Outcome listed = run("--scores", state);
    EXPECT_EQ(listed.exit_code, 0) << listed.err;
    EXPECT_EQ(listed.out,
              " 1.   540  21 December 2026, 14:05  day's game\n"
              " 2.   120  20 December 2026, 09:00\n");

    const std::string data = std::string(" --data-dir '") + PLIM_TEST_DATA_DIR + "'";
    // The expected output comes from playing the same recording as a plain script. The 540 in the
    // list is made up for the test and is not compared with it.
    const Outcome recorded = run("--headless --script " + quoted("game.rec") + data);
    const Outcome best = run("--headless --watch best" + data, state);
    EXPECT_EQ(best.exit_code, 0) << best.err;
    EXPECT_EQ(best.out, recorded.out);
    EXPECT_EQ(run("--headless --watch 1" + data, state).out, recorded.out);
    // Two games are kept, so 3 is the first number out of range.
    const Outcome third = run("--headless --watch 3", state);
    EXPECT_EQ(third.exit_code, 2);
    EXPECT_EQ(third.err, "plim: there is no kept game 3 (2 kept; plim --scores lists them)\n");
    // The kept game of 120 has lost its replay.
    EXPECT_NE(run("--headless --watch 2", state).err.find("cannot read the script"),
              std::string::npos);
    // A replay file on the command line is watched, as --watch FILE, alone or among options.
    const Outcome alone = run(quoted("gone.plim"), state);
    EXPECT_EQ(alone.exit_code, 2);
    EXPECT_NE(alone.err.find("cannot read the script"), std::string::npos) << alone.err;
    // A file that exists is taken as a replay without the .plim ending too.
    const Outcome among = run("--headless " + quoted("game.rec") + data);
    EXPECT_EQ(among.exit_code, 0) << among.err;
    EXPECT_EQ(among.out, recorded.out);
}

// The events of a trace's play, from its start to the game's end, with their times: the tones
// of plims shown and hidden.
std::string play_of(const std::string& trace) {
    // Both marks must be in the trace. The part before "play" is cut off because it holds the
    // seed, which differs from date to date: with it, two traces would be unequal even if the
    // plims were the same.
    const auto start = trace.find("\"name\":\"play\"");
    const auto end = trace.find("\"name\":\"gameover\"");
    EXPECT_NE(start, std::string::npos);
    EXPECT_NE(end, std::string::npos);
    return trace.substr(start, end - start);
}

TEST_F(CommandLineTest, TheDaysGameIsTheSameGameForADateAndAnotherForAnotherDate) {
    const std::string data = std::string(" --data-dir '") + PLIM_TEST_DATA_DIR + "'";
    // Plays the day's game of a date and returns its trace. The text is read before the next call,
    // so a name may be used again, as "other" is below.
    const auto day = [&](const std::string& date, const std::string& name) {
        const Outcome outcome =
            run("--headless --daily " + date + " --trace " + quoted(name + ".jsonl") + data);
        EXPECT_EQ(outcome.exit_code, 0) << date << ": " << outcome.err;
        return read(file(name + ".jsonl"));
    };
    // Nobody plays here, so what the trace shows comes from the date alone.
    const std::string first = day("2026-12-21", "first");
    EXPECT_EQ(day("2026-12-21", "again"), first);
    // The date decides the start clock, which the seed is read from.
    EXPECT_NE(first.find("\"ev\":\"seed\",\"value\":62457.59"), std::string::npos)
        << first.substr(0, 120);
    for (const char* other : {"2026-12-22", "2024-02-29"}) {
        EXPECT_NE(play_of(day(other, "other")), play_of(first)) << other << ": other plims";
    }
}

TEST_F(CommandLineTest, ARecordingOfADaysGameSaysItsDateAndPlaysBackToTheSameScore) {
    const std::string data = std::string(" --data-dir '") + PLIM_TEST_DATA_DIR + "'";
    const Outcome played = run("--headless --daily 2028-02-29 --autoplay --record " +
                               quoted("day.rec") + " --trace " + quoted("played.jsonl") + data);
    ASSERT_EQ(played.exit_code, 0) << played.err;
    const std::string recording = read(file("day.rec"));
    // The clock line comes first and already holds the time worked out from the date. The date
    // follows on a line of its own.
    EXPECT_EQ(recording.rfind("clock 06:13:47.88\ndaily 2028-02-29\n", 0), 0u)
        << recording.substr(0, 80);
    EXPECT_NE(played.out.find("score "), std::string::npos);
    EXPECT_EQ(played.out.find("score 0\n"), std::string::npos) << "the simulated player scores";

    // The date is not given again: the recording has to bring back the same game by itself.
    const Outcome replayed = run("--headless --script " + quoted("day.rec") + " --trace " +
                                 quoted("replayed.jsonl") + data);
    ASSERT_EQ(replayed.exit_code, 0) << replayed.err;
    EXPECT_EQ(replayed.out, played.out);
    EXPECT_EQ(read(file("replayed.jsonl")), read(file("played.jsonl")));

    // Even the same date is refused beside a recording, since the script already sets the clock.
    const Outcome clash = run("--headless --daily 2028-02-29 --script " + quoted("day.rec"));
    EXPECT_EQ(clash.exit_code, 2);
    EXPECT_NE(clash.err.find("starts with its own clock line; leave out --daily"),
              std::string::npos)
        << clash.err;
}

TEST_F(CommandLineTest, TheDaysGameOfEachDayOfATablePlaysTheSameTwiceAndReplaysToItsScore) {
    const std::string data = std::string(" --data-dir '") + PLIM_TEST_DATA_DIR + "'";
    // A month's end, the year's end, a leap day and the day after, the last of February in a
    // common year, and the UTC date of the run and the day after.
    std::vector<hosts::CalendarDate> days = {{2027, 1, 31}, {2026, 12, 31}, {2027, 1, 1},
                                             {2028, 2, 29}, {2028, 3, 1},   {2027, 2, 28}};
    const auto utc_today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    // Tomorrow is included because places ahead of UTC may already be on that date.
    for (const auto day : {utc_today, utc_today + std::chrono::days(1)}) {
        const std::chrono::year_month_day date(day);
        // A chrono month or day converts to unsigned but not directly to int, hence the two casts.
        days.push_back({int(date.year()), int(unsigned(date.month())), int(unsigned(date.day()))});
    }
    for (const hosts::CalendarDate& day : days) {
        const std::string date = hosts::date_text(day);
        // Plays the date once and leaves NAME.rec and NAME.jsonl behind. Each date overwrites the
        // files of the one before, so all comparisons for a date are made within its turn of the
        // loop.
        const auto played = [&](const std::string& name) {
            const Outcome outcome =
                run("--headless --daily " + date + " --autoplay --record " + quoted(name + ".rec") +
                    " --trace " + quoted(name + ".jsonl") + data);
            EXPECT_EQ(outcome.exit_code, 0) << date << ": " << outcome.err;
            return outcome;
        };
        const Outcome first = played("first");
        const Outcome again = played("again");
        EXPECT_EQ(again.out, first.out) << date;
        EXPECT_EQ(read(file("again.jsonl")), read(file("first.jsonl"))) << date;
        EXPECT_EQ(first.out.find("score 0\n"), std::string::npos) << date << ": no plim touched";
        const std::string recording = read(file("first.rec"));
        // The expected header is built with the hosts' own functions, so this checks that the
        // program agrees with them for any date, today's included. Their actual values are held by
        // the fixed clock 06:13:47.88 of 2028-02-29 in the test above.
        const std::string header = "clock " +
                                   hosts::clock_text(hosts::daily_clock_hundredths(day)) +
                                   "\ndaily " + date + "\n";
        EXPECT_EQ(recording.rfind(header, 0), 0u) << date << ": " << recording.substr(0, 40);

        const Outcome replayed = run("--headless --script " + quoted("first.rec") + " --trace " +
                                     quoted("replayed.jsonl") + data);
        EXPECT_EQ(replayed.exit_code, 0) << date << ": " << replayed.err;
        EXPECT_EQ(replayed.out, first.out) << date;
        EXPECT_EQ(read(file("replayed.jsonl")), read(file("first.jsonl"))) << date;
    }
}

TEST_F(CommandLineTest, TheDaysGameWithoutADateIsOfTodaysLocalDate) {
    // The date is read before and after, for a run that meets midnight.
    const auto today = [] {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        // YYYY-MM-DD needs 11 characters with its terminating zero.
        char text[16];
        std::strftime(text, sizeof text, "%Y-%m-%d", &local);
        return std::string(text);
    };
    const std::string before = today();
    const Outcome outcome = run("--headless --daily --record " + quoted("today.rec"));
    const std::string after = today();
    ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
    const std::string recording = read(file("today.rec"));
    // The newline in the search text makes sure the word starts a line. It can be relied on
    // because the clock line comes before it.
    const auto line = recording.find("\ndaily ");
    ASSERT_NE(line, std::string::npos) << recording.substr(0, 80);
    // "\ndaily " is 7 characters long, and the date after it 10.
    const std::string date = recording.substr(line + 7, 10);
    EXPECT_TRUE(date == before || date == after) << date;
}

TEST_F(CommandLineTest, ARecordingAtAnotherSpeedPlaysBackAtThatSpeed) {
    const std::string data = std::string(" --data-dir '") + PLIM_TEST_DATA_DIR + "'";
    const Outcome played = run("--headless --speed 2500 --autoplay --record " + quoted("slow.rec") +
                               " --trace " + quoted("played.jsonl") + data);
    ASSERT_EQ(played.exit_code, 0) << played.err;
    const std::string recording = read(file("slow.rec"));
    // Without --clock the game starts at noon, and the recording says so. The speed has its line
    // after the clock.
    EXPECT_EQ(recording.rfind("clock 12:00:00.00\nspeed 2500\n", 0), 0u) << recording.substr(0, 80);
    const Outcome replayed = run("--headless --script " + quoted("slow.rec") + " --trace " +
                                 quoted("replayed.jsonl") + data);
    ASSERT_EQ(replayed.exit_code, 0) << replayed.err;
    EXPECT_EQ(replayed.out, played.out);
    EXPECT_EQ(read(file("replayed.jsonl")), read(file("played.jsonl")));

    // A script's speed line is --speed's: the same inputs give the same trace either way, and
    // another trace at the default speed.
    write("moves.script", "6 move 300 200\n20 move 100 100\n");
    write("moves-slow.script", "speed 2500\n6 move 300 200\n20 move 100 100\n");
    run("--headless --speed 2500 --script " + quoted("moves.script") + " --trace " +
        quoted("given.jsonl") + data);
    run("--headless --script " + quoted("moves-slow.script") + " --trace " +
        quoted("header.jsonl") + data);
    run("--headless --script " + quoted("moves.script") + " --trace " + quoted("normal.jsonl") +
        data);
    EXPECT_EQ(read(file("header.jsonl")), read(file("given.jsonl")));
    // Guards the comparison above: if the speed line and the option were both ignored, or no
    // traces were written at all, those two would still be equal, but this check would fail.
    EXPECT_NE(read(file("header.jsonl")), read(file("normal.jsonl")));

    // The speed given is the one in the recording, and it is refused all the same.
    const Outcome clash = run("--headless --speed 2500 --script " + quoted("slow.rec"));
    EXPECT_EQ(clash.exit_code, 2);
    EXPECT_NE(clash.err.find("says its own speed; leave out --speed"), std::string::npos)
        << clash.err;
}

TEST_F(CommandLineTest, AMissingScriptStopsTheRunBeforeItStarts) {
    // A script that cannot be read is treated like a malformed one: exit code 2, and no score
    // line, as no game was played.
    const Outcome outcome = run("--headless --script " + quoted("missing.script"));
    EXPECT_EQ(outcome.exit_code, 2);
    EXPECT_NE(outcome.err.find("cannot read the script"), std::string::npos) << outcome.err;
    EXPECT_TRUE(outcome.out.empty());
}

}  // namespace
