// The keys of the window as the emulated PC takes them: the keys the BIOS acts on, the modifiers,
// the names a recording writes, and the keys that switch to the full screen instead.

#include <gtest/gtest.h>

#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "hosts/sdl/key_mapping.h"
#include "platform/keyboard.h"

namespace plim::sdl {
namespace {

using platform::Key;
using platform::KeyKind;

SDL_Keysym keysym(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Keysym key{};
    key.scancode = scancode;
    key.sym = sym;
    key.mod = mod;
    return key;
}

// The key code a US layout gives the scancode.
SDL_Keycode us_keycode(SDL_Scancode scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return 'a' + (scancode - SDL_SCANCODE_A);
    }
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        return '1' + (scancode - SDL_SCANCODE_1);
    }
    if (scancode == SDL_SCANCODE_0) {
        return '0';
    }
    return SDL_SCANCODE_TO_KEYCODE(scancode);
}

TEST(KeyMapping, GivesEachKeyItsKindAndNameAndTakesTheFullScreenKeysForItself) {
    struct Case {
        const char* what;
        SDL_Keysym key;
        std::optional<Key> machine;  // none: the key never reaches the game
        bool toggles_fullscreen;
    };
    const std::vector<Case> cases = {
        {"Ctrl+Pause", keysym(SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_LCTRL),
         Key{KeyKind::CtrlBreak, "ctrl+break"}, false},
        {"right Ctrl+Pause", keysym(SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_RCTRL),
         Key{KeyKind::CtrlBreak, "ctrl+break"}, false},
        {"Ctrl+Scroll Lock", keysym(SDL_SCANCODE_SCROLLLOCK, SDLK_SCROLLLOCK, KMOD_LCTRL),
         Key{KeyKind::CtrlBreak, "ctrl+break"}, false},
        {"Pause", keysym(SDL_SCANCODE_PAUSE, SDLK_PAUSE), Key{KeyKind::Pause, "pause"}, false},
        {"Shift+Pause", keysym(SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_LSHIFT),
         Key{KeyKind::Pause, "pause"}, false},
        {"Ctrl+PrtSc", keysym(SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, KMOD_RCTRL),
         Key{KeyKind::CtrlPrtSc, "ctrl+prtsc"}, false},
        {"PrtSc alone", keysym(SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN),
         Key{KeyKind::Ordinary, "printscreen"}, false},
        {"Alt+Enter", keysym(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT), std::nullopt, true},
        {"AltGr+Enter", keysym(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_RALT), std::nullopt, true},
        {"Alt+keypad Enter", keysym(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_LALT), std::nullopt,
         true},
        {"F11", keysym(SDL_SCANCODE_F11, SDLK_F11), std::nullopt, true},
        {"Enter", keysym(SDL_SCANCODE_RETURN, SDLK_RETURN), Key{KeyKind::Ordinary, "enter"}, false},
        {"keypad Enter", keysym(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER),
         Key{KeyKind::Ordinary, "enter"}, false},
        {"Shift+Enter", keysym(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LSHIFT),
         Key{KeyKind::Ordinary, "enter"}, false},
        {"Ctrl+Enter", keysym(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LCTRL),
         Key{KeyKind::Ordinary, "enter"}, false},
        {"Space", keysym(SDL_SCANCODE_SPACE, SDLK_SPACE), Key{KeyKind::Ordinary, "space"}, false},
        {"Escape", keysym(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), Key{KeyKind::Ordinary, "escape"},
         false},
        {"left Shift", keysym(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT),
         Key{KeyKind::Modifier, "shift"}, false},
        {"right Shift", keysym(SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, KMOD_RSHIFT),
         Key{KeyKind::Modifier, "shift"}, false},
        {"left Ctrl", keysym(SDL_SCANCODE_LCTRL, SDLK_LCTRL, KMOD_LCTRL),
         Key{KeyKind::Modifier, "ctrl"}, false},
        {"right Ctrl", keysym(SDL_SCANCODE_RCTRL, SDLK_RCTRL, KMOD_RCTRL),
         Key{KeyKind::Modifier, "ctrl"}, false},
        {"left Alt", keysym(SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT), Key{KeyKind::Modifier, "alt"},
         false},
        {"right Alt", keysym(SDL_SCANCODE_RALT, SDLK_RALT, KMOD_RALT),
         Key{KeyKind::Modifier, "alt"}, false},
        {"Insert", keysym(SDL_SCANCODE_INSERT, SDLK_INSERT), Key{KeyKind::Modifier, "insert"},
         false},
        {"Caps Lock", keysym(SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK),
         Key{KeyKind::Modifier, "capslock"}, false},
        {"Num Lock", keysym(SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR),
         Key{KeyKind::Modifier, "numlock"}, false},
        {"Scroll Lock alone", keysym(SDL_SCANCODE_SCROLLLOCK, SDLK_SCROLLLOCK),
         Key{KeyKind::Modifier, "scrolllock"}, false},
        {"a letter", keysym(SDL_SCANCODE_Q, 'q'), Key{KeyKind::Ordinary, "q"}, false},
        {"a digit", keysym(SDL_SCANCODE_7, '7'), Key{KeyKind::Ordinary, "7"}, false},
        {"F1", keysym(SDL_SCANCODE_F1, SDLK_F1), Key{KeyKind::Ordinary, "f1"}, false},
        {"Alt+F1", keysym(SDL_SCANCODE_F1, SDLK_F1, KMOD_LALT), Key{KeyKind::Ordinary, "f1"},
         false},
        {"Backspace", keysym(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE),
         Key{KeyKind::Ordinary, "backspace"}, false},
        {"keypad 5", keysym(SDL_SCANCODE_KP_5, SDLK_KP_5), Key{KeyKind::Ordinary, "keypad5"},
         false},
        {"Page Up", keysym(SDL_SCANCODE_PAGEUP, SDLK_PAGEUP), Key{KeyKind::Ordinary, "pageup"},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(toggles_fullscreen(c.key), c.toggles_fullscreen);
        if (c.machine) {
            const Key key = machine_key(c.key);
            EXPECT_EQ(key.kind, c.machine->kind);
            EXPECT_EQ(key.name, c.machine->name);
        }
    }
}

// A recording writes each key by its name and its replay reads it back: every key the window
// can pass on, alone and with each modifier held, must come back as the same key.
TEST(KeyMapping, EveryKeyIsWrittenByANameThatScriptsReadBack) {
    const std::vector<Uint16> held = {KMOD_NONE, KMOD_LSHIFT, KMOD_LCTRL, KMOD_LALT};
    int keys = 0;
    for (int code = SDL_SCANCODE_UNKNOWN + 1; code < SDL_NUM_SCANCODES; ++code) {
        const auto scancode = static_cast<SDL_Scancode>(code);
        if (*SDL_GetScancodeName(scancode) == '\0') {
            continue;  // no key has it
        }
        ++keys;
        for (const Uint16 mod : held) {
            const SDL_Keysym key = keysym(scancode, us_keycode(scancode), mod);
            if (toggles_fullscreen(key)) {
                continue;
            }
            const Key machine = machine_key(key);
            SCOPED_TRACE(std::string(SDL_GetScancodeName(scancode)) + " with modifiers " +
                         std::to_string(mod) + ", named '" + machine.name + "'");
            const auto read_back = platform::key_from_name(machine.name);
            ASSERT_TRUE(read_back.has_value());
            EXPECT_EQ(read_back->kind, machine.kind);
            EXPECT_EQ(read_back->name, machine.name);
        }
    }
    EXPECT_GT(keys, 200);
}

}  // namespace
}  // namespace plim::sdl
