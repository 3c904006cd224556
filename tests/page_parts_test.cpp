// The browser host's parts that need no browser: the page's keys, its address's parameters, the
// trace handed over line by line, the picture in the canvas's four bytes a pixel.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/picture/rgba_picture.h"
#include "hosts/web/line_stream.h"
#include "hosts/web/page_keys.h"
#include "hosts/web/page_parameters.h"
#include "hosts/web/page_storage.h"
#include "platform/keyboard.h"

namespace plim::web {
namespace {

using hosts::SpecialKey;

// The code and key strings are those a browser's keyboard event carries. A key known by its code
// keeps its meaning whatever it types: Digit1 with "!" is still "1", and Numpad5 is kept apart
// from the digit row as "keypad5". Letters go the other way: KeyQ typing "a" gives "a", so the
// layout wins over the position.
TEST(PageKeys, TellTheSpecialKeysByTheirCodeAndNameTheOthers) {
    struct Case {
        const char* code;
        const char* key;
        bool ctrl;
        hosts::PressedKey pressed;
    };
    // In the expected values the flag after the key is Ctrl, left out where it is not held. Rows
    // with an empty code show the fallback to the key: "Cancel" still means Pause, and with both
    // strings empty the result is "unknown", not an error.
    const std::vector<Case> cases = {
        {"Pause", "Cancel", true, {SpecialKey::Pause, true}},
        {"", "Cancel", true, {SpecialKey::Pause, true}},
        {"ScrollLock", "ScrollLock", true, {SpecialKey::ScrollLock, true}},
        {"Pause", "Pause", false, {SpecialKey::Pause}},
        {"PrintScreen", "PrintScreen", true, {SpecialKey::PrintScreen, true}},
        {"PrintScreen", "PrintScreen", false, {SpecialKey::PrintScreen}},
        {"ShiftLeft", "Shift", false, {SpecialKey::Shift}},
        {"ControlRight", "Control", true, {SpecialKey::Ctrl, true}},
        {"AltLeft", "Alt", false, {SpecialKey::Alt}},
        {"AltRight", "AltGraph", false, {SpecialKey::AltGr}},
        {"CapsLock", "CapsLock", false, {SpecialKey::CapsLock}},
        {"NumLock", "NumLock", false, {SpecialKey::NumLock}},
        {"Insert", "Insert", false, {SpecialKey::Insert}},
        {"KeyA", "A", false, {"a"}},
        {"KeyQ", "a", false, {"a"}},  // the layout's letter, as the window
        {"KeyC", "c", true, {"c", true}},
        {"KeyA", "\u0444", false, {"a"}},  // a layout of other letters: the key's own
        {"Digit1", "!", false, {"1"}},
        {"Space", " ", false, {"space"}},
        {"Enter", "Enter", false, {"enter"}},
        {"NumpadEnter", "Enter", false, {"enter"}},
        {"Escape", "Escape", false, {"escape"}},
        {"Numpad5", "5", false, {"keypad5"}},
        {"ArrowUp", "ArrowUp", false, {"up"}},
        {"F1", "F1", false, {"f1"}},
        {"Backspace", "Backspace", false, {"backspace"}},
        {"", "", false, {"unknown"}},
    };
    for (const Case& c : cases) {
        // The key is made twice from the same three inputs: once as the host's own description and
        // once as the platform key that the program receives. The second must survive a round trip
        // through its name, even when that name is "unknown".
        EXPECT_EQ(pressed_key(c.code, c.key, c.ctrl), c.pressed) << c.code;
        // Every key the page gives can be written into a recording and read back.
        const platform::Key key = page_key(c.code, c.key, c.ctrl);
        EXPECT_EQ(platform::key_from_name(key.name), key) << c.code;
    }
}

TEST(PageParameters, TakeTheClockAndTheSimulatedPlayer) {
    // The clock is the last one a day holds: 23:59:59 is 86,399 seconds, so 8,639,900 hundredths,
    // and 99 more make 8,639,999. The script and start arguments are given too, to show that they
    // are accepted beside the others.
    const auto parsed = parse_page_parameters(
        {"clock=23:59:59.99", "autoplay=42", "script=game.txt", "start=now", "wall-speed=8"});
    // The parser returns either parameters or an error text. The check must stop the test here,
    // since std::get on the other alternative throws.
    ASSERT_TRUE(std::holds_alternative<PageParameters>(parsed));
    const auto& parameters = std::get<PageParameters>(parsed);
    EXPECT_EQ(parameters.run.clock_hundredths, 8'639'999);
    EXPECT_EQ(parameters.run.autoplay_seed, 42u);
    EXPECT_EQ(parameters.wall_speed, 8);

    EXPECT_FALSE(parameters.run.daily);

    // An empty list is valid and yields the defaults: no clock, no seed, nothing to watch, and
    // speed 1.
    const auto none = parse_page_parameters({});
    ASSERT_TRUE(std::holds_alternative<PageParameters>(none));
    EXPECT_FALSE(std::get<PageParameters>(none).run.clock_hundredths);
    EXPECT_FALSE(std::get<PageParameters>(none).run.autoplay_seed);
    EXPECT_FALSE(std::get<PageParameters>(none).watch);
    EXPECT_EQ(std::get<PageParameters>(none).wall_speed, 1);
    // 64 is the top of the range; the next test has 65 refused, and also an explicit 1, although 1
    // is the default.
    const auto fastest = parse_page_parameters({"wall-speed=64"});
    ASSERT_TRUE(std::holds_alternative<PageParameters>(fastest));
    EXPECT_EQ(std::get<PageParameters>(fastest).wall_speed, 64);
    EXPECT_FALSE(std::get<PageParameters>(parsed).watch);

    const auto watched = parse_page_parameters({"watch=plim-2026-12-21-1405-540.plim"});
    ASSERT_TRUE(std::holds_alternative<PageParameters>(watched));
    EXPECT_TRUE(std::get<PageParameters>(watched).watch);
    // A script and a replay exclude each other. The check looks for two words of the message, so
    // the rest of it can be reworded freely.
    const auto both = parse_page_parameters({"script=a.txt", "watch=b.plim"});
    ASSERT_TRUE(std::holds_alternative<std::string>(both));
    EXPECT_NE(std::get<std::string>(both).find("not both"), std::string::npos);

    // 2028 is a leap year, so 29 February is a real date. The same day in 2027 is among the
    // malformed arguments below.
    const auto daily = parse_page_parameters({"daily=2028-02-29", "start=now"});
    ASSERT_TRUE(std::holds_alternative<PageParameters>(daily));
    EXPECT_EQ(std::get<PageParameters>(daily).run.daily,
              (hosts::DailyRequest{hosts::CalendarDate{2028, 2, 29}}));
    // Naming no date is still a request for a daily game, which differs from the unset value that
    // a run without the argument has.
    for (const char* bare : {"daily", "daily="}) {
        const auto today = parse_page_parameters({bare});
        ASSERT_TRUE(std::holds_alternative<PageParameters>(today)) << bare;
        EXPECT_EQ(std::get<PageParameters>(today).run.daily, hosts::DailyRequest{}) << bare;
    }
}

TEST(PageParameters, SayWhichOneIsMalformed) {
    for (const char* argument :
         {"clock=24:00:00", "clock=", "clock", "autoplay=-1", "autoplay=7x",
          "autoplay=", "daily=2027-02-29", "daily=today", "wall-speed=1", "wall-speed=65",
          "wall-speed=8x", "wall-speed=-8", "wall-speed=", "wall-speed"}) {
        const auto parsed = parse_page_parameters({argument});
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << argument;
        // Searching backwards from position 0 can match at the start alone, so this asks whether
        // the message begins with the argument's name. Five characters are the length of "clock"
        // and "daily", the shortest names here; a longer prefix would take in "=" or part of the
        // value.
        EXPECT_EQ(std::get<std::string>(parsed).rfind(std::string(argument).substr(0, 5), 0), 0u)
            << std::get<std::string>(parsed);
    }
}

// A replay from a day's board is the board's game, under the name the board shows: by= names it,
// by the board's rule of names.
TEST(PageParameters, AReplayFromTheBoardIsUnderTheBoardsName) {
    // The address alone does not make a replay the board's: without a name the source stays the
    // default one.
    const auto plain = parse_page_parameters({"watch=api/games/7"});
    EXPECT_EQ(std::get<PageParameters>(plain).watch, hosts::ReplaySource{});
    const auto board = parse_page_parameters({"watch=api/games/7", "by=O'Brien"});
    EXPECT_EQ(std::get<PageParameters>(board).watch,
              (hosts::ReplaySource{hosts::ReplaySource::Kind::Board, "O'Brien"}));
    // The texts are the beginnings of the messages, compared as prefixes below. An empty name is
    // refused with its own message rather than treated as if the argument were absent.
    const std::pair<std::vector<std::string_view>, const char*> refused[] = {
        {{"by=Ann"}, "by= says whose game watch= names; give watch= too"},
        {{"watch=api/games/7", "by=<b>"}, "by= is no name on a board: a name holds"},
        {{"watch=api/games/7", "by="}, "by= is no name on a board: give a name"},
    };
    for (const auto& [arguments, error] : refused) {
        const auto parsed = parse_page_parameters(arguments);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << error;
        EXPECT_EQ(std::get<std::string>(parsed).rfind(error, 0), 0u)
            << std::get<std::string>(parsed);
    }
}

TEST(PageParameters, TheDaysGameAndAClockMayNotBothBeGiven) {
    // The clash does not depend on a date being written out: the bare form conflicts with a clock
    // as well. Here the whole message is compared, not its beginning.
    for (const char* daily : {"daily=2026-12-21", "daily"}) {
        const auto parsed = parse_page_parameters({daily, "clock=10:00:00.00"});
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << daily;
        EXPECT_EQ(std::get<std::string>(parsed),
                  "daily= and clock= both set the clock; give one of them");
    }
}

// Each day's best is kept apart from the others' and from the ordinary games', under the names
// that the browsers of earlier runs hold them under.
TEST(PageStorage, EachDaysBestUnderItsOwnKey) {
    // No date stands for the ordinary games. Month and day are padded to two digits, so 1 January
    // 2027 ends in 01-01.
    EXPECT_EQ(best_score_key(std::nullopt), "plim-best-score");
    EXPECT_EQ(best_score_key(hosts::CalendarDate{2026, 12, 21}), "plim-best-score-2026-12-21");
    EXPECT_EQ(best_score_key(hosts::CalendarDate{2027, 1, 1}), "plim-best-score-2027-01-01");
}

TEST(LineStream, HandsOverEachWholeLineInOrder) {
    std::vector<std::string> lines;
    // Each line arrives as a view, so it is copied into a string here to be kept beyond the call.
    LineStream stream([&](std::string_view line) { lines.emplace_back(line); });
    // One line may be built from several writes and from numbers. After this statement the second
    // line reads {"t":1,5} but has no newline yet, so just the first has been handed over.
    stream << "{\"t\":0,\"ev\":\"seed\"}\n{\"t\":1," << 5 << "}";
    EXPECT_EQ(lines, std::vector<std::string>{"{\"t\":0,\"ev\":\"seed\"}"});
    // The first newline ends the waiting line and the second ends an empty one, which is handed
    // over too. The newline itself is not part of a line.
    stream << "\n\n";
    stream.put('x').put('\n');
    EXPECT_EQ(lines,
              (std::vector<std::string>{"{\"t\":0,\"ev\":\"seed\"}", "{\"t\":1,5}", "", "x"}));
}

TEST(RgbaPicture, WritesOnlyTheAreaInThePalettesColours) {
    platform::Framebuffer picture{};
    // The picture is 640 pixels wide, so index 641 is column 1 of row 1, the last pixel of the 2
    // by 2 area updated below. Index 2 lies just right of that area.
    picture[0] = 12;
    picture[641] = 15;
    picture[2] = 9;
    picture::RgbaPicture rgba;
    rgba.update(picture, platform::kStandardPalette, {0, 0, 2, 2});
    const std::uint8_t* bytes = rgba.data();
    // Two pixels of four bytes: red, green, blue and alpha. Colour 12 comes out as 255, 85, 85,
    // and the untouched colour 0 beside it as black with alpha 255. That alpha tells a written
    // black pixel from one never written, whose alpha is still 0.
    const std::vector<std::uint8_t> first(bytes, bytes + 8);
    EXPECT_EQ(first, (std::vector<std::uint8_t>{255, 85, 85, 255, 0, 0, 0, 255}));
    const std::vector<std::uint8_t> below(bytes + 641 * 4, bytes + 642 * 4);
    EXPECT_EQ(below, (std::vector<std::uint8_t>{255, 255, 255, 255}));
    // Column 2 lies outside the area: untouched.
    EXPECT_EQ(bytes[2 * 4 + 3], 0);
}

}  // namespace
}  // namespace plim::web
