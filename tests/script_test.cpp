// The headless input script: its events, its times, and the message naming a malformed line.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "hosts/common/script.h"
#include "hosts/common/time_text.h"

namespace plim::hosts {
namespace {

using platform::Nanoseconds;

// Each row goes through parse_seconds, which reports success by its return value and hands the
// time back through its second argument. The accepted form is plain decimal: 0.25 becomes
// 250'000'000 ns, and 1.000000001 keeps its last nanosecond.
TEST(ParseSeconds, WholeAndFractionalSeconds) {
    struct Case {
        const char* text;
        bool valid;
        Nanoseconds ns;
    };
    // A point needs digits on both sides, at most nine may follow it, and signs, exponents and hex
    // are refused. 999999999 is the largest whole number taken; one more is refused, although
    // 10^18 ns would still fit in a signed 64-bit integer.
    const std::array<Case, 13> cases = {{
        {"0", true, 0},
        {"12", true, 12'000'000'000},
        {"0.25", true, 250'000'000},
        {"1.000000001", true, 1'000'000'001},
        {"999999999", true, 999'999'999'000'000'000},
        {"1.", false, 0},
        {".5", false, 0},
        {"", false, 0},
        {"-1", false, 0},
        {"1e3", false, 0},
        {"1.0000000001", false, 0},  // below a nanosecond
        {"1000000000", false, 0},
        {"0x10", false, 0},
    }};
    for (const auto& c : cases) {
        // No valid row expects -1, so a parse that returns true without storing a time fails the
        // comparison below.
        Nanoseconds ns = -1;
        EXPECT_EQ(parse_seconds(c.text, ns), c.valid) << "'" << c.text << "'";
        // What a refused text leaves in ns is not checked; the 0 in those rows is only a filler.
        if (c.valid) {
            EXPECT_EQ(ns, c.ns) << "'" << c.text << "'";
        }
    }
}

TEST(ParseScript, EventsWithCommentsBlankLinesAndCarriageReturns) {
    // Seven lines give five events, since the comment and the blank line give none. The text also
    // mixes in a carriage return, leading spaces and a tab, a comment after an event, and a last
    // line with no newline.
    const auto parsed = parse_script(
        "# a comment\n"
        "\n"
        "0 move 0 0\r\n"
        "  0.5   move 639 479   # the far corner\n"
        "0.5 key a\n"
        "2 key ctrl+break\n"
        "\t3 key space");
    // This must stop the test on failure: std::get on the wrong alternative throws.
    ASSERT_TRUE(std::holds_alternative<Script>(parsed));
    const auto& script = std::get<Script>(parsed).inputs;
    ASSERT_EQ(script.size(), 5u);
    EXPECT_EQ(script[0].at, 0);
    EXPECT_EQ(std::get<platform::PointerPosition>(script[0].input),
              (platform::PointerPosition{0, 0}));
    EXPECT_EQ(script[1].at, 500'000'000);
    EXPECT_EQ(std::get<platform::PointerPosition>(script[1].input),
              (platform::PointerPosition{639, 479}));
    EXPECT_EQ(std::get<platform::Key>(script[2].input).name, "a");
    EXPECT_EQ(std::get<platform::Key>(script[3].input).kind, platform::KeyKind::CtrlBreak);
    EXPECT_EQ(script[4].at, 3'000'000'000);
    EXPECT_EQ(std::get<platform::Key>(script[4].input).name, "space");
}

TEST(ParseScript, AnEmptyScriptHasNoEvents) {
    for (const char* text : {"", "\n\n", "# nothing\n"}) {
        const auto parsed = parse_script(text);
        ASSERT_TRUE(std::holds_alternative<Script>(parsed));
        EXPECT_TRUE(std::get<Script>(parsed).inputs.empty());
        EXPECT_FALSE(std::get<Script>(parsed).clock_hundredths);
    }
}

TEST(ParseScript, TheFirstMalformedLineIsNamed) {
    struct Case {
        const char* text;
        int line;
        const char* reason_part;
    };
    const std::array<Case, 40> cases = {{
        {"x move 1 2", 1, "not a time"},
        {"1 move 1", 1, "T move X Y"},
        {"1 move 1 2 3", 1, "T move X Y"},
        {"1 move 1.5 2", 1, "whole pixel"},
        {"1 move 640 0", 1, "off the 640 x 480 screen"},
        {"1 move 0 480", 1, "off the 640 x 480 screen"},
        {"1 move -1 0", 1, "off the 640 x 480 screen"},
        {"1 key", 1, "T key NAME"},
        {"1 key a b", 1, "T key NAME"},
        {"1 key ctrl+x", 1, "unknown key 'ctrl+x'"},
        {"1 key F1", 1, "unknown key 'F1'"},
        {"clock 25:00:00", 1, "not a time of day"},
        {"clock 10:00:00 x", 1, "comes once"},
        {"1 key a\nclock 10:00:00", 2, "comes once"},
        {"clock 10:00:00\nclock 10:00:00", 2, "comes once"},
        {"daily 2026-02-29", 1, "not a date"},
        {"daily 2026-12-21 x", 1, "comes once"},
        {"daily 2026-12-21\ndaily 2026-12-21", 2, "comes once"},
        {"1 key a\ndaily 2026-12-21", 2, "comes once"},
        {"speed 0", 1, "whole number of requests"},
        {"speed 10.5", 1, "whole number of requests"},
        {"1 key a\nspeed 20000", 2, "comes once"},
        {"wall-speed 1", 1, "whole number 2 to 64"},
        {"wall-speed 65", 1, "whole number 2 to 64"},
        {"wall-speed 8\nwall-speed 8", 2, "comes once"},
        {"played 2026-12-21", 1, "comes once"},
        {"played 2026-12-21 24:00", 1, "not a date and time"},
        {"played 2026-12-21 14:5", 1, "not a date and time"},
        {"played 2026-02-30 14:05", 1, "not a date and time"},
        {"1 key a\nplayed 2026-12-21 14:05", 2, "comes once"},
        {"player\n", 1, "comes once"},
        {"player Ann\nplayer Bob", 2, "comes once"},
        {"pointer pen", 1, "neither 'mouse' nor 'touch'"},
        {"pointer", 1, "comes once"},
        {"pointer mouse\npointer touch", 2, "comes once"},
        {"1 key a\npointer touch", 2, "comes once"},
        {"1 jump", 1, "'move' or 'key'"},
        {"1", 1, "'move' or 'key'"},
        {"# fine\n2 key a\n1 key b\nnonsense", 3, "time goes backwards"},
        {"1 key a\n\n1 move 5 5\n-2 key a\n", 4, "not a time"},
    }};
    for (const auto& c : cases) {
        const auto parsed = parse_script(c.text);
        ASSERT_TRUE(std::holds_alternative<ScriptError>(parsed)) << c.text;
        const auto& error = std::get<ScriptError>(parsed);
        EXPECT_EQ(error.line, c.line) << c.text;
        // Only a part of the reason is matched, so its other wording may change without touching
        // the table.
        EXPECT_NE(error.reason.find(c.reason_part), std::string::npos)
            << c.text << ": " << error.reason;
        // rfind with position 0 can match only at the very start, so the result 0 means the
        // message begins with this prefix.
        EXPECT_EQ(error.message().rfind("script line " + std::to_string(c.line) + ": ", 0), 0u)
            << error.message();
    }
}

// Only a smaller time counts as going backwards; events at the same instant are kept in the order
// written.
TEST(ParseScript, EqualTimesKeepTheirOrder) {
    const auto parsed = parse_script("1 key a\n1 key b\n");
    ASSERT_TRUE(std::holds_alternative<Script>(parsed));
    const auto& script = std::get<Script>(parsed).inputs;
    ASSERT_EQ(script.size(), 2u);
    EXPECT_EQ(std::get<platform::Key>(script[0].input).name, "a");
    EXPECT_EQ(std::get<platform::Key>(script[1].input).name, "b");
}

TEST(ParseScript, ARecordingStartsWithItsClockAndReadsBackWhatWasWritten) {
    // A key line carries just a name, so the kind has to be recovered from it: "shift" must come
    // back as Modifier and "pause" as Pause. The last time, 86400.123456789 s, lies just past 24
    // hours, so event times must not wrap at a day as the clock does.
    const std::vector<TimedInput> inputs = {
        {0, platform::PointerPosition{0, 0}},
        {1'000'000'001, platform::PointerPosition{639, 479}},
        {2'500'000'000, platform::Key{platform::KeyKind::Ordinary, "a"}},
        {2'500'000'000, platform::Key{platform::KeyKind::Modifier, "shift"}},
        {3'000'000'000, platform::Key{platform::KeyKind::Ordinary, "f11"}},
        {3'000'000'000, platform::Key{platform::KeyKind::CtrlBreak, "ctrl+break"}},
        {86'400'123'456'789, platform::Key{platform::KeyKind::Pause, "pause"}},
    };
    // The last hundredth of a day: 24 * 60 * 60 * 100 - 1 = 8'639'999.
    std::string text = "clock 23:59:59.99\n";
    for (const auto& input : inputs) {
        text += script_line(input);
    }
    // The newlines at both ends show that the event has a line to itself, with all nine decimals
    // written.
    EXPECT_NE(text.find("\n1.000000001 move 639 479\n"), std::string::npos) << text;
    const auto parsed = parse_script(text);
    ASSERT_TRUE(std::holds_alternative<Script>(parsed)) << std::get<ScriptError>(parsed).message();
    const auto& script = std::get<Script>(parsed);
    EXPECT_EQ(script.clock_hundredths, 8'639'999);
    ASSERT_EQ(script.inputs.size(), inputs.size());
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        EXPECT_EQ(script.inputs[i].at, inputs[i].at) << i;
        EXPECT_EQ(script.inputs[i].input, inputs[i].input) << i;
    }
}

TEST(ParseScript, TheHeaderOfADaysGameAtAnotherSpeedReadsBackWhatWasWritten) {
    // Fields left as nullopt write no line, so only daily, speed and wall-speed appear in the text
    // below.
    const RecordingHeader header{
        CalendarDate{2028, 2, 29}, 20'000, std::nullopt, std::nullopt, 8, std::nullopt};
    // The clock is not part of RecordingHeader, so its line is put in front separately.
    const std::string text = "clock 00:00:00.00\n" + header_lines(header) + "0.5 key a\n";
    EXPECT_EQ(text, "clock 00:00:00.00\ndaily 2028-02-29\nspeed 20000\nwall-speed 8\n0.5 key a\n");
    const auto parsed = parse_script(text);
    ASSERT_TRUE(std::holds_alternative<Script>(parsed)) << std::get<ScriptError>(parsed).message();
    EXPECT_EQ(std::get<Script>(parsed).header, header);
    // An empty header writes nothing, so its lines can be joined to a recording without a check.
    EXPECT_EQ(header_lines({}), "");
}

TEST(ParseScript, WhenAndByWhomAGameWasPlayedReadsBackWhatWasWritten) {
    RecordingHeader header;
    header.played = DateAndTime{{2026, 12, 21}, 14, 5};
    header.player = "Ann Lee";
    const std::string lines = header_lines(header);
    EXPECT_EQ(lines, "played 2026-12-21 14:05\nplayer Ann Lee\n");
    const auto parsed = parse_script("clock 14:05:02.10\n" + lines + "0.5 key a\n");
    ASSERT_TRUE(std::holds_alternative<Script>(parsed)) << std::get<ScriptError>(parsed).message();
    EXPECT_EQ(std::get<Script>(parsed).header, header);
    // Spaces between a name's words count once; a recording without these lines has neither.
    const auto spaced = parse_script("player  Ann \t Lee  # who\n");
    EXPECT_EQ(std::get<Script>(spaced).header.player, "Ann Lee");
    EXPECT_EQ(std::get<Script>(parse_script("clock 00:00:00.00\n")).header, RecordingHeader{});
}

// The check covers comments too, not just names and keys, and a refusal still names the line that
// holds the bad bytes.
TEST(ParseScript, OnlyUtf8TextWithoutANulByteIsRead) {
    using namespace std::string_literals;
    struct Case {
        std::string text;
        int line;  // of the refusal, or 0 if the text is read
    };
    // The s suffix on the first two rows keeps the bytes after \0; from a plain literal the string
    // would end there. When adding rows, note that a hex escape takes in every hex digit that
    // follows it, so the next character must not be one.
    const std::array<Case, 12> cases = {{
        {"player Ann\n# a comment with a \0 in it\n1 key a\n"s, 2},
        {"1 key a\0\n"s, 1},
        {"player Ann\xFF\n", 1},
        {"# \xC0\xAF, an overlong '/'\n", 1},
        {"# \xE0\x80\xAF, an overlong '/'\n", 1},
        {"# \xED\xA0\x80, a surrogate\n", 1},
        {"# \xF4\x90\x80\x80, past U+10FFFF\n", 1},
        {"1 key a\n# \xE2\x82, cut short\n", 2},
        {"# \x80, a lone continuation\n", 1},
        {"player Zo\xC3\xAB \xE6\x9D\x8E \xF0\x9F\x90\x9F\n", 0},
        {"# \xEF\xBF\xBF and \xF4\x8F\xBF\xBF, the last of their lengths\n", 0},
        {"# \xC2\x80 and \xE0\xA0\x80 and \xF0\x90\x80\x80, the first\n", 0},
    }};
    for (const auto& c : cases) {
        const auto parsed = parse_script(c.text);
        if (c.line == 0) {
            EXPECT_TRUE(std::holds_alternative<Script>(parsed)) << c.text;
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<ScriptError>(parsed)) << c.text;
        EXPECT_EQ(std::get<ScriptError>(parsed).line, c.line) << c.text;
    }
    // This picks the row by its index, so a row inserted above it shifts the one meant. The name
    // must come back byte for byte.
    EXPECT_EQ(std::get<Script>(parse_script(cases[9].text)).header.player,
              "Zo\xC3\xAB \xE6\x9D\x8E \xF0\x9F\x90\x9F");
}

// recording_text writes one fixed form whatever the layout it was read from. Header lines come out
// as clock, daily, played, player, pointer, though here pointer and player were sent before
// played, and 1.25 becomes 1.250000000.
TEST(RecordingText, IsTheRecordingWithoutItsCommentsAndReadsBackTheSameScript) {
    const std::string sent =
        "# played by hand\n"
        "clock 09:30:00.50\n"
        "daily 2026-12-21\n"
        "pointer touch\n"
        "player  Ann \t Lee  # who\n"
        "played 2026-12-21 09:30\n"
        "\n"
        "0.5 move 10 20\r\n"
        "  1.25   key space  # go\n"
        "1.25 key ctrl+break\n";
    const auto parsed = parse_script(sent);
    ASSERT_TRUE(std::holds_alternative<Script>(parsed)) << std::get<ScriptError>(parsed).message();
    const auto& script = std::get<Script>(parsed);
    EXPECT_EQ(script.header.pointer, PointerKind::Touch);
    const std::string text = recording_text(script);
    EXPECT_EQ(text,
              "clock 09:30:00.50\n"
              "daily 2026-12-21\n"
              "played 2026-12-21 09:30\n"
              "player Ann Lee\n"
              "pointer touch\n"
              "0.500000000 move 10 20\n"
              "1.250000000 key space\n"
              "1.250000000 key ctrl+break\n");
    // Writing and reading again must change nothing, for free-form text, for text already in the
    // fixed form, for a recording with no clock line and for an empty one.
    for (const auto& once : {sent, text, std::string("pointer mouse\n1 key a\n"), std::string()}) {
        const auto first = std::get<Script>(parse_script(once));
        const auto again = parse_script(recording_text(first));
        ASSERT_TRUE(std::holds_alternative<Script>(again)) << once;
        EXPECT_EQ(std::get<Script>(again), first) << once;
        EXPECT_EQ(recording_text(std::get<Script>(again)), recording_text(first)) << once;
    }
}

TEST(CalendarDate, AMinuteOfADayAsWrittenAndAsAPlayerReadsIt) {
    const DateAndTime when{{2026, 12, 1}, 9, 7};
    EXPECT_EQ(date_and_time_text(when), "2026-12-01 09:07");
    EXPECT_EQ(spoken_date_and_time(when), "1 December 2026, 09:07");
    EXPECT_EQ(parse_date_and_time("2026-12-01", "09:07"), when);
    EXPECT_EQ(parse_date_and_time("2026-12-01", "23:59")->minute, 59);
    // Ordering follows the calendar: 10:00 is later than 09:07 although its minute is smaller, and
    // 1 January 2027 is later although its month is.
    EXPECT_LT(when, (DateAndTime{{2026, 12, 1}, 10, 0}));
    EXPECT_LT(when, (DateAndTime{{2027, 1, 1}, 0, 0}));
}

// Leap years follow the Gregorian rule: 2000 has a 29 February because 400 divides it, 1900 has
// none. Years run from 0001 to 9999.
TEST(CalendarDate, ReadsOnlyDaysTheCalendarHas) {
    EXPECT_EQ(parse_date("2026-12-21"), (CalendarDate{2026, 12, 21}));
    EXPECT_EQ(date_text({2028, 2, 29}), "2028-02-29");
    EXPECT_EQ(date_text({1, 1, 1}), "0001-01-01");
    for (const char* day : {"2000-02-29", "2024-02-29", "9999-12-31", "0001-01-01"}) {
        EXPECT_EQ(date_text(parse_date(day).value()), day);
    }
    // The form is exact: four, two and two digits with dashes between. "+026-01-01" has the right
    // length, so length alone is not enough; each place must hold a digit.
    for (const char* bad :
         {"1900-02-29", "2026-02-29", "2026-13-01", "2026-00-10", "2026-04-31", "0000-01-01",
          "2026-1-01", "2026/01/01", "20261201", "2026-01-01x", "+026-01-01", ""}) {
        EXPECT_FALSE(parse_date(bad)) << bad;
    }
}

// Times are hundredths of a second since midnight: noon is 43'200 * 100 = 4'320'000, and 5 more is
// written as .05.
TEST(ClockText, WritesAndReadsTheTimeOfDay) {
    for (const std::int64_t hundredths : {0LL, 1LL, 4'320'000LL, 8'639'999LL}) {
        EXPECT_EQ(parse_clock(clock_text(hundredths)), hundredths) << clock_text(hundredths);
    }
    EXPECT_EQ(clock_text(4'320'005), "12:00:00.05");
    // Hundredths may be left out when reading, though clock_text writes them: 10 * 3600 * 100 =
    // 3'600'000.
    EXPECT_EQ(parse_clock("10:00:00"), 3'600'000);
    // Once a point is there, digits must follow, and three are too many. 24:00:00 is refused, so a
    // day ends at 23:59:59.99.
    for (const char* bad : {"24:00:00", "10:60:00", "10:00:60", "10:00:00.", "10:00:00.100",
                            "1:00:00", "10-00-00", ""}) {
        EXPECT_FALSE(parse_clock(bad)) << bad;
    }
}

}  // namespace
}  // namespace plim::hosts
