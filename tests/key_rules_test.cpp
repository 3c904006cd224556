// The key rules of every host: the keys the BIOS acts on, the modifiers, the ordinary keys, the
// keys that switch to the full screen instead, and the names of keys as scripts read them back.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "hosts/common/key_rules.h"
#include "platform/keyboard.h"

namespace plim::hosts {
namespace {

using platform::Key;
using platform::KeyKind;

TEST(KeyRules, GiveEachKeyItsKindAndNameAndTakeTheFullScreenKeysForThemselves) {
    struct Case {
        const char* what;
        PressedKey pressed;
        std::optional<Key> machine;  // none: the key never reaches the game
    };
    const Key ctrl_break{KeyKind::CtrlBreak, "ctrl+break"};
    const std::vector<Case> cases = {
        {"Ctrl+Pause", {SpecialKey::Pause, true}, ctrl_break},
        {"Ctrl+Alt+Pause", {SpecialKey::Pause, true, true}, ctrl_break},
        {"Ctrl+Scroll Lock", {SpecialKey::ScrollLock, true}, ctrl_break},
        {"Pause", {SpecialKey::Pause}, Key{KeyKind::Pause, "pause"}},
        {"Alt+Pause", {SpecialKey::Pause, false, true}, Key{KeyKind::Pause, "pause"}},
        {"Ctrl+PrtSc", {SpecialKey::PrintScreen, true}, Key{KeyKind::CtrlPrtSc, "ctrl+prtsc"}},
        {"PrtSc alone", {SpecialKey::PrintScreen}, Key{KeyKind::Ordinary, "printscreen"}},
        {"Scroll Lock alone", {SpecialKey::ScrollLock}, Key{KeyKind::Modifier, "scrolllock"}},
        {"Shift", {SpecialKey::Shift}, Key{KeyKind::Modifier, "shift"}},
        {"Ctrl", {SpecialKey::Ctrl, true}, Key{KeyKind::Modifier, "ctrl"}},
        {"Alt", {SpecialKey::Alt, false, true}, Key{KeyKind::Modifier, "alt"}},
        {"AltGr", {SpecialKey::AltGr}, Key{KeyKind::Modifier, "altgr"}},
        {"Insert", {SpecialKey::Insert}, Key{KeyKind::Modifier, "insert"}},
        {"Ctrl+Insert", {SpecialKey::Insert, true}, Key{KeyKind::Modifier, "insert"}},
        {"Caps Lock", {SpecialKey::CapsLock}, Key{KeyKind::Modifier, "capslock"}},
        {"Num Lock", {SpecialKey::NumLock}, Key{KeyKind::Modifier, "numlock"}},
        {"Alt+Enter", {"enter", false, true}, std::nullopt},
        {"Ctrl+Alt+Enter", {"enter", true, true}, std::nullopt},
        {"F11", {"f11"}, std::nullopt},
        {"Ctrl+F11", {"f11", true}, std::nullopt},
        {"Alt+F11", {"f11", false, true}, std::nullopt},
        {"Enter", {"enter"}, Key{KeyKind::Ordinary, "enter"}},
        {"Ctrl+Enter", {"enter", true}, Key{KeyKind::Ordinary, "enter"}},
        {"Alt+Space", {"space", false, true}, Key{KeyKind::Ordinary, "space"}},
        {"Escape", {"escape"}, Key{KeyKind::Ordinary, "escape"}},
        {"a letter with Ctrl", {"c", true}, Key{KeyKind::Ordinary, "c"}},
        {"a digit", {"7"}, Key{KeyKind::Ordinary, "7"}},
        {"F1", {"f1"}, Key{KeyKind::Ordinary, "f1"}},
        {"Alt+F1", {"f1", false, true}, Key{KeyKind::Ordinary, "f1"}},
        {"F12", {"f12"}, Key{KeyKind::Ordinary, "f12"}},
        {"keypad 5", {"keypad5"}, Key{KeyKind::Ordinary, "keypad5"}},
        {"a key without a name", {"unknown"}, Key{KeyKind::Ordinary, "unknown"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(toggles_fullscreen(c.pressed), !c.machine.has_value());
        if (c.machine) {
            const Key key = machine_key(c.pressed);
            EXPECT_EQ(key, *c.machine);
            // A recording writes the key by its name, and its replay reads it back.
            EXPECT_EQ(platform::key_from_name(key.name), key);
        }
    }
}

TEST(KeyRules, NameAKeyByTheLettersAndDigitsOfItsLabel) {
    struct Case {
        const char* label;
        const char* name;
    };
    const std::vector<Case> cases = {
        {"F1", "f1"},
        {"Page Up", "pageup"},
        {"Keypad 5", "keypad5"},
        {"Left GUI", "leftgui"},
        {"Backspace", "backspace"},
        {"=", "unknown"},    // no letter or digit
        {"A", "unknown"},    // one letter: the layout's letters have names of their own
        {"1st", "unknown"},  // a name begins with a letter
        {"", "unknown"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(key_name_from_label(c.label), c.name) << c.label;
        EXPECT_TRUE(platform::key_from_name(c.name).has_value()) << c.label;
    }
}

}  // namespace
}  // namespace plim::hosts
