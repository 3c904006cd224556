// A run's request is the same whether the command line or the page's address gives it, and the
// plan a run plays by follows from the request and its recording by one rule for every host.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/options.h"
#include "app/run_plan.h"
#include "hosts/common/daily_clock.h"
#include "hosts/web/page_parameters.h"

namespace plim {
namespace {

using hosts::CalendarDate;
using hosts::DailyRequest;
using hosts::RunRequest;

// Checks that command-line words and page parameters parse to equal run requests, that each
// reports a fault in its own terms, and that app::plan_run merges a request with a recording into
// one plan or an error. The helpers split a line into words, lend them out as views and build
// recordings with chosen header values. The tests walk tables of cases, and test which alternative
// a variant holds before taking it out.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> split;
    // Extraction skips runs of blanks, so an empty line gives no words at all, which is how the
    // tables express a run with no arguments.
    for (std::string word; in >> word;) {
        split.push_back(word);
    }
    return split;
}

// The views point into the strings of `owned`, which must outlive them; the callers therefore keep
// the words in a named variable.
std::vector<std::string_view> views(const std::vector<std::string>& owned) {
    return {owned.begin(), owned.end()};
}

constexpr CalendarDate kSolstice{2026, 12, 21};

TEST(RunRequest, TheCommandLineAndThePagesAddressAskTheSame) {
    // Fields a request does not name keep their defaults, and the comparison covers the whole
    // request, so a word such as --headless must leave no trace in it. Clocks count hundredths of
    // a second: 10:00:00.00 is 10 x 3600 x 100 = 3'600'000.
    const struct {
        const char* command_line;
        const char* address;  // its parameters, one a word
        RunRequest request;
    } cases[] = {
        {"", "", {}},
        {"--clock 10:00:00.00", "clock=10:00:00.00", {.clock_hundredths = 3'600'000}},
        {"--daily 2026-12-21", "daily=2026-12-21", {.daily = DailyRequest{kSolstice}}},
        {"--daily", "daily", {.daily = DailyRequest{}}},
        {"--daily --headless", "daily= start=now", {.daily = DailyRequest{}}},
        {"--autoplay", "autoplay=1", {.autoplay_seed = 1}},
        {"--autoplay-seed 42 --autoplay", "autoplay=42", {.autoplay_seed = 42}},
        // A seed alone brings no simulated player.
        {"--autoplay-seed 42", "", {}},
        {"--daily 2026-12-21 --autoplay",
         "daily=2026-12-21 autoplay=1",
         {.daily = DailyRequest{kSolstice}, .autoplay_seed = 1}},
    };
    for (const auto& c : cases) {
        const auto options = app::parse_options(words(c.command_line));
        // std::get throws on the wrong alternative, so this stops the test first and names the
        // case.
        ASSERT_TRUE(std::holds_alternative<app::Options>(options)) << c.command_line;
        EXPECT_EQ(std::get<app::Options>(options).run, c.request) << c.command_line;
        const auto owned = words(c.address);
        const auto parameters = web::parse_page_parameters(views(owned));
        ASSERT_TRUE(std::holds_alternative<web::PageParameters>(parameters)) << c.address;
        EXPECT_EQ(std::get<web::PageParameters>(parameters).run, c.request) << c.address;
    }
}

// The same fault said in the terms of each entry point.
TEST(RunRequest, EachEntryPointSaysWhatIsWrongWithWhatWasGiven) {
    const struct {
        const char* command_line;
        const char* command_line_error;
        const char* address;
        const char* address_error;
    } cases[] = {
        {"--daily 2026-02-30",
         "--daily takes a day of the calendar, YYYY-MM-DD; there is no 2026-02-30",
         "daily=2026-02-30", "daily=2026-02-30 is not a date YYYY-MM-DD"},
        {"--daily --clock 10:00:00", "--daily and --clock both set the clock; give one of them",
         "daily clock=10:00:00", "daily= and clock= both set the clock; give one of them"},
        {"--clock 10:00:00 --daily 2026-12-21",
         "--daily and --clock both set the clock; give one of them",
         "clock=10:00:00 daily=2026-12-21",
         "daily= and clock= both set the clock; give one of them"},
        {"--clock 24:00:00", "--clock takes HH:MM:SS.hh, not '24:00:00'", "clock=24:00:00",
         "clock=24:00:00 is not a time of day HH:MM:SS.hh"},
    };
    // The two parsers report errors by different types, a UsageError with a message and a plain
    // string, so each is unpacked its own way.
    for (const auto& c : cases) {
        const auto options = app::parse_options(words(c.command_line));
        ASSERT_TRUE(std::holds_alternative<app::UsageError>(options)) << c.command_line;
        EXPECT_EQ(std::get<app::UsageError>(options).message, c.command_line_error);
        const auto owned = words(c.address);
        const auto parameters = web::parse_page_parameters(views(owned));
        ASSERT_TRUE(std::holds_alternative<std::string>(parameters)) << c.address;
        EXPECT_EQ(std::get<std::string>(parameters), c.address_error);
    }
}

// An empty optional stands for a recording that lacks that line, which differs from one that gives
// zero.
hosts::Script script_with(std::optional<std::int64_t> clock, std::optional<CalendarDate> daily,
                          std::optional<std::int64_t> speed) {
    hosts::Script script;
    script.clock_hundredths = clock;
    script.header.daily = daily;
    script.header.requests_per_second = speed;
    return script;
}

TEST(RunPlan, TheRequestAndItsRecordingGiveTheClockTheDayTheSpeedAndThePlayer) {
    // Today lies apart from kSolstice, so a plan that mixed up the current day and a requested day
    // would not match.
    constexpr CalendarDate kToday{2027, 1, 5};
    const std::int64_t solstice_clock = hosts::daily_clock_hundredths(kSolstice);
    const std::int64_t today_clock = hosts::daily_clock_hundredths(kToday);
    const struct {
        const char* what;
        RunRequest request;
        hosts::Script script;
        // The expected plans give clock, day, speed and seed in that order. The first case names
        // the default speed and others write 10'000, so the table holds only while the two are
        // equal.
        app::RunPlan plan;
    } cases[] = {
        {"nothing given",
         {},
         {},
         {std::nullopt, std::nullopt, services::kDefaultRequestsPerSecond}},
        {"a clock", {.clock_hundredths = 3'600'000}, {}, {3'600'000, std::nullopt, 10'000}},
        {"a bare day is today's", {.daily = DailyRequest{}}, {}, {today_clock, kToday, 10'000}},
        {"a day", {.daily = DailyRequest{kSolstice}}, {}, {solstice_clock, kSolstice, 10'000}},
        {"a speed", {.requests_per_second = 2'000}, {}, {std::nullopt, std::nullopt, 2'000}},
        {"the recording's day and speed",
         {},
         script_with(solstice_clock, kSolstice, 2'000),
         {solstice_clock, kSolstice, 2'000}},
        {"a clock beside a recording without a clock line",
         {.clock_hundredths = 3'600'000},
         script_with(std::nullopt, std::nullopt, 2'000),
         {3'600'000, std::nullopt, 2'000}},
        {"the simulated player's seed",
         {.autoplay_seed = 9},
         {},
         {std::nullopt, std::nullopt, 10'000, 9}},
    };
    for (const auto& c : cases) {
        // The current date is passed in, so the outcome does not depend on the day the test runs.
        const auto plan =
            app::plan_run(c.request, c.script, "game.txt", kToday, app::kCommandLineWords);
        ASSERT_TRUE(std::holds_alternative<app::RunPlan>(plan)) << c.what;
        EXPECT_EQ(std::get<app::RunPlan>(plan), c.plan) << c.what;
    }
}

TEST(RunPlan, ARecordingsOwnClockOrSpeedMeetsNoneGivenBesideIt) {
    // The recording has a clock and a speed but no day, yet --daily clashes with it too, because a
    // day would set the clock.
    const hosts::Script timed = script_with(3'600'000, std::nullopt, 2'000);
    const struct {
        // A clock of 0 is midnight and still counts as given: the clash goes by whether a value is
        // present, not by whether it is nonzero. In the last case the request contradicts itself,
        // and that is reported ahead of its clash with the recording.
        RunRequest request;
        const hosts::RequestWords& words;
        const char* error;
    } cases[] = {
        {{.clock_hundredths = 0},
         app::kCommandLineWords,
         "game.txt starts with its own clock line; leave out --clock"},
        {{.daily = DailyRequest{}},
         app::kCommandLineWords,
         "game.txt starts with its own clock line; leave out --daily"},
        {{.requests_per_second = 5'000},
         app::kCommandLineWords,
         "game.txt says its own speed; leave out --speed"},
        {{.daily = DailyRequest{kSolstice}},
         web::kPageWords,
         "game.txt starts with its own clock line; leave out daily="},
        {{.clock_hundredths = 0},
         web::kPageWords,
         "game.txt starts with its own clock line; leave out clock="},
        {{.clock_hundredths = 0, .daily = DailyRequest{}},
         web::kPageWords,
         "daily= and clock= both set the clock; give one of them"},
    };
    for (const auto& c : cases) {
        const auto plan = app::plan_run(c.request, timed, "game.txt", kSolstice, c.words);
        ASSERT_TRUE(std::holds_alternative<std::string>(plan)) << c.error;
        EXPECT_EQ(std::get<std::string>(plan), c.error);
    }
}

}  // namespace
}  // namespace plim
