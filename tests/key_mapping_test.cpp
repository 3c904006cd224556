// The keys of the window in the terms of the key rules, and the names a recording writes of every
// key the window can pass on.

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "hosts/sdl/key_mapping.h"
#include "platform/keyboard.h"

namespace plim::sdl {
namespace {

using hosts::SpecialKey;
using platform::Key;

// Builds the key event as SDL would report it. The braces zero the whole struct first, so a field
// that is not set here never holds a random value.
SDL_Keysym keysym(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Keysym key{};
    key.scancode = scancode;
    key.sym = sym;
    key.mod = mod;
    return key;
}

// The key code a US layout gives the scancode.
SDL_Keycode us_keycode(SDL_Scancode scancode) {
    // SDL numbers the letter scancodes in alphabetical order without gaps, so the distance from A
    // is also the distance from 'a': SDL_SCANCODE_C lies two after A and gives 'c'.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return 'a' + (scancode - SDL_SCANCODE_A);
    }
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        return '1' + (scancode - SDL_SCANCODE_1);
    }
    // SDL places 0 after 9, as on the keyboard's top row, so the range from 1 to 9 above cannot
    // cover it.
    if (scancode == SDL_SCANCODE_0) {
        return '0';
    }
    // The remaining keys take their code from the scancode itself with SDL's marker bit set, which
    // is how SDL defines codes such as SDLK_F1.
    return SDL_SCANCODE_TO_KEYCODE(scancode);
}

// The values after the key in an expected PressedKey are Ctrl held, then Alt held. Shift has no
// place there, so Shift+Pause must equal plain Pause. Left and right modifiers must give the same
// result, and so must Enter and the keypad's Enter.
TEST(KeyMapping, TellsTheSpecialKeysByTheirScanCodeAndNamesTheOthers) {
    struct Case {
        const char* what;
        SDL_Keysym key;
        hosts::PressedKey pressed;
    };
    // The two Q rows show which field counts for a letter: with the scancode of Q and the key code
    // 'a' the expected name is "a", so an ordinary letter follows the layout and not its position.
    const std::vector<Case> cases = {
        {"Ctrl+Pause",
         keysym(SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_LCTRL),
         {SpecialKey::Pause, true}},
        {"right Ctrl+Pause",
         keysym(SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_RCTRL),
         {SpecialKey::Pause, true}},
        {"Ctrl+Scroll Lock",
         keysym(SDL_SCANCODE_SCROLLLOCK, SDLK_SCROLLLOCK, KMOD_LCTRL),
         {SpecialKey::ScrollLock, true}},
        {"Pause", keysym(SDL_SCANCODE_PAUSE, SDLK_PAUSE), {SpecialKey::Pause}},
        {"Shift+Pause", keysym(SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_LSHIFT), {SpecialKey::Pause}},
        {"Ctrl+PrtSc",
         keysym(SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, KMOD_RCTRL),
         {SpecialKey::PrintScreen, true}},
        {"PrtSc alone",
         keysym(SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN),
         {SpecialKey::PrintScreen}},
        {"Alt+Enter", keysym(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT), {"enter", false, true}},
        {"AltGr+Enter",
         keysym(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_RALT),
         {"enter", false, true}},
        {"Alt+keypad Enter",
         keysym(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_LALT),
         {"enter", false, true}},
        {"F11", keysym(SDL_SCANCODE_F11, SDLK_F11), {"f11"}},
        {"Shift+Enter", keysym(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LSHIFT), {"enter"}},
        {"Ctrl+Enter", keysym(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LCTRL), {"enter", true}},
        {"Space", keysym(SDL_SCANCODE_SPACE, SDLK_SPACE), {"space"}},
        {"Escape", keysym(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), {"escape"}},
        {"left Shift", keysym(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT), {SpecialKey::Shift}},
        {"right Shift", keysym(SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, KMOD_RSHIFT), {SpecialKey::Shift}},
        {"left Ctrl", keysym(SDL_SCANCODE_LCTRL, SDLK_LCTRL, KMOD_LCTRL), {SpecialKey::Ctrl, true}},
        {"right Ctrl",
         keysym(SDL_SCANCODE_RCTRL, SDLK_RCTRL, KMOD_RCTRL),
         {SpecialKey::Ctrl, true}},
        {"left Alt",
         keysym(SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT),
         {SpecialKey::Alt, false, true}},
        {"right Alt",
         keysym(SDL_SCANCODE_RALT, SDLK_RALT, KMOD_RALT),
         {SpecialKey::Alt, false, true}},
        {"AltGr", keysym(SDL_SCANCODE_MODE, SDLK_MODE), {SpecialKey::AltGr}},
        {"Insert", keysym(SDL_SCANCODE_INSERT, SDLK_INSERT), {SpecialKey::Insert}},
        {"Caps Lock", keysym(SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK), {SpecialKey::CapsLock}},
        {"Num Lock", keysym(SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR), {SpecialKey::NumLock}},
        {"Scroll Lock alone",
         keysym(SDL_SCANCODE_SCROLLLOCK, SDLK_SCROLLLOCK),
         {SpecialKey::ScrollLock}},
        {"a letter", keysym(SDL_SCANCODE_Q, 'q'), {"q"}},
        {"the layout's letter", keysym(SDL_SCANCODE_Q, 'a'), {"a"}},
        {"a digit", keysym(SDL_SCANCODE_7, '7'), {"7"}},
        {"Alt+F1", keysym(SDL_SCANCODE_F1, SDLK_F1, KMOD_LALT), {"f1", false, true}},
        {"Backspace", keysym(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE), {"backspace"}},
        {"keypad 5", keysym(SDL_SCANCODE_KP_5, SDLK_KP_5), {"keypad5"}},
        {"Page Up", keysym(SDL_SCANCODE_PAGEUP, SDLK_PAGEUP), {"pageup"}},
    };
    for (const auto& c : cases) {
        // Names the row in a failure message, since the rows share one expectation.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(pressed_key(c.key), c.pressed);
    }
}

// A recording writes each key by its name and its replay reads it back: every key the window
// can pass on, alone and with each modifier held, must come back as the same key.
TEST(KeyMapping, EveryKeyIsWrittenByANameThatScriptsReadBack) {
    // One side of each modifier is enough here, as the table above covers the right-hand ones. The
    // modifier matters to the name: Pause with Ctrl becomes another kind of key than Pause alone.
    const std::vector<Uint16> held = {KMOD_NONE, KMOD_LSHIFT, KMOD_LCTRL, KMOD_LALT};
    int keys = 0;
    // Starts after SDL_SCANCODE_UNKNOWN, which stands for no key, and stops before
    // SDL_NUM_SCANCODES, which is the size of the range and not a key.
    for (int code = SDL_SCANCODE_UNKNOWN + 1; code < SDL_NUM_SCANCODES; ++code) {
        const auto scancode = static_cast<SDL_Scancode>(code);
        // SDL returns an empty string, never null, for a scancode without a name, so reading the
        // first character is valid for every code in the loop.
        if (*SDL_GetScancodeName(scancode) == '\0') {
            continue;  // no key has it
        }
        // Counted outside the modifier loop, so a key adds one however many of its combinations
        // are tried.
        ++keys;
        for (const Uint16 mod : held) {
            const SDL_Keysym key = keysym(scancode, us_keycode(scancode), mod);
            // Such a combination switches the window and never reaches the game, so no recording
            // holds it. Only this modifier is skipped; the key is still tried with the others.
            if (toggles_fullscreen(key)) {
                continue;
            }
            const Key machine = machine_key(key);
            SCOPED_TRACE(std::string(SDL_GetScancodeName(scancode)) + " with modifiers " +
                         std::to_string(mod) + ", named '" + machine.name + "'");
            const auto read_back = platform::key_from_name(machine.name);
            // Must be an ASSERT: the lines below dereference the optional, which is undefined when
            // the name was refused.
            ASSERT_TRUE(read_back.has_value());
            EXPECT_EQ(read_back->kind, machine.kind);
            EXPECT_EQ(read_back->name, machine.name);
        }
    }
    // Keeps the test from passing on nothing: if SDL gave no names, the loop would skip every code
    // and no expectation would run.
    EXPECT_GT(keys, 200);
}

}  // namespace
}  // namespace plim::sdl
