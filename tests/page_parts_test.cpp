// The browser host's parts that need no browser: the page's keys, its address's parameters, the
// trace handed over line by line, the picture in the canvas's four bytes a pixel.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/picture/rgba_picture.h"
#include "hosts/web/line_stream.h"
#include "hosts/web/page_keys.h"
#include "hosts/web/page_parameters.h"
#include "platform/keyboard.h"

namespace plim::web {
namespace {

using platform::KeyKind;

struct KeyCase {
    const char* code;
    const char* key;
    bool ctrl;
    KeyKind kind;
    const char* name;
};

TEST(PageKeys, MeanWhatTheWindowsKeysMean) {
    const std::vector<KeyCase> cases = {
        {"Pause", "Cancel", true, KeyKind::CtrlBreak, "ctrl+break"},
        {"ScrollLock", "ScrollLock", true, KeyKind::CtrlBreak, "ctrl+break"},
        {"Pause", "Pause", false, KeyKind::Pause, "pause"},
        {"PrintScreen", "PrintScreen", true, KeyKind::CtrlPrtSc, "ctrl+prtsc"},
        {"PrintScreen", "PrintScreen", false, KeyKind::Ordinary, "printscreen"},
        {"ShiftLeft", "Shift", false, KeyKind::Modifier, "shift"},
        {"ControlRight", "Control", true, KeyKind::Modifier, "ctrl"},
        {"AltRight", "AltGraph", false, KeyKind::Modifier, "altgr"},
        {"CapsLock", "CapsLock", false, KeyKind::Modifier, "capslock"},
        {"Insert", "Insert", false, KeyKind::Modifier, "insert"},
        {"KeyA", "A", false, KeyKind::Ordinary, "a"},
        {"KeyQ", "a", false, KeyKind::Ordinary, "a"},  // the layout's letter, as the window
        {"KeyC", "c", true, KeyKind::Ordinary, "c"},
        {"Digit1", "!", false, KeyKind::Ordinary, "1"},
        {"Space", " ", false, KeyKind::Ordinary, "space"},
        {"NumpadEnter", "Enter", false, KeyKind::Ordinary, "enter"},
        {"Escape", "Escape", false, KeyKind::Ordinary, "escape"},
        {"Numpad5", "5", false, KeyKind::Ordinary, "keypad5"},
        {"ArrowUp", "ArrowUp", false, KeyKind::Ordinary, "up"},
        {"F1", "F1", false, KeyKind::Ordinary, "f1"},
        {"", "", false, KeyKind::Ordinary, "unknown"},
    };
    for (const KeyCase& c : cases) {
        const platform::Key key = page_key(c.code, c.key, c.ctrl);
        EXPECT_EQ(key.kind, c.kind) << c.code;
        EXPECT_EQ(key.name, c.name) << c.code;
        // Every key the page gives can be written into a recording and read back.
        EXPECT_EQ(platform::key_from_name(key.name), key) << c.code;
    }
}

TEST(PageParameters, TakeTheClockAndTheSimulatedPlayer) {
    const auto parsed =
        parse_page_parameters({"clock=23:59:59.99", "autoplay=42", "script=game.txt", "start=now"});
    ASSERT_TRUE(std::holds_alternative<PageParameters>(parsed));
    const auto& parameters = std::get<PageParameters>(parsed);
    EXPECT_EQ(parameters.clock_hundredths, 8'639'999);
    EXPECT_EQ(parameters.autoplay_seed, 42u);

    const auto none = parse_page_parameters({});
    ASSERT_TRUE(std::holds_alternative<PageParameters>(none));
    EXPECT_FALSE(std::get<PageParameters>(none).clock_hundredths);
    EXPECT_FALSE(std::get<PageParameters>(none).autoplay_seed);
}

TEST(PageParameters, SayWhichOneIsMalformed) {
    for (const char* argument :
         {"clock=24:00:00", "clock=", "clock", "autoplay=-1", "autoplay=7x", "autoplay="}) {
        const auto parsed = parse_page_parameters({argument});
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << argument;
        EXPECT_EQ(std::get<std::string>(parsed).rfind(std::string(argument).substr(0, 5), 0), 0u)
            << std::get<std::string>(parsed);
    }
}

TEST(LineStream, HandsOverEachWholeLineInOrder) {
    std::vector<std::string> lines;
    LineStream stream([&](std::string_view line) { lines.emplace_back(line); });
    stream << "{\"t\":0,\"ev\":\"seed\"}\n{\"t\":1," << 5 << "}";
    EXPECT_EQ(lines, std::vector<std::string>{"{\"t\":0,\"ev\":\"seed\"}"});
    stream << "\n\n";
    stream.put('x').put('\n');
    EXPECT_EQ(lines,
              (std::vector<std::string>{"{\"t\":0,\"ev\":\"seed\"}", "{\"t\":1,5}", "", "x"}));
}

TEST(RgbaPicture, WritesOnlyTheAreaInThePalettesColours) {
    platform::Framebuffer picture{};
    picture[0] = 12;
    picture[641] = 15;
    picture[2] = 9;
    picture::RgbaPicture rgba;
    rgba.update(picture, platform::kStandardPalette, {0, 0, 2, 2});
    const std::uint8_t* bytes = rgba.data();
    const std::vector<std::uint8_t> first(bytes, bytes + 8);
    EXPECT_EQ(first, (std::vector<std::uint8_t>{255, 85, 85, 255, 0, 0, 0, 255}));
    const std::vector<std::uint8_t> below(bytes + 641 * 4, bytes + 642 * 4);
    EXPECT_EQ(below, (std::vector<std::uint8_t>{255, 255, 255, 255}));
    // Column 2 lies outside the area: untouched.
    EXPECT_EQ(bytes[2 * 4 + 3], 0);
}

}  // namespace
}  // namespace plim::web
