/*
 * Turns an SDL key into a `PressedKey`, a special key or a name with its Ctrl and Alt state, and
 * leaves its meaning to the shared key rules. `machine_key` and `toggles_fullscreen` both go
 * through `pressed_key`, so they judge a press by the same translation.
 */
#include "hosts/sdl/key_mapping.h"

#include <optional>
#include <string>

namespace plim::sdl {
namespace {

using hosts::SpecialKey;

// Left and right keys count as one, and the right Alt is plain Alt: only SDL's mode key gives
// AltGr.
std::optional<SpecialKey> special_key(SDL_Scancode scancode) {
    switch (scancode) {
        case SDL_SCANCODE_PAUSE:
            return SpecialKey::Pause;
        case SDL_SCANCODE_SCROLLLOCK:
            return SpecialKey::ScrollLock;
        case SDL_SCANCODE_PRINTSCREEN:
            return SpecialKey::PrintScreen;
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT:
            return SpecialKey::Shift;
        case SDL_SCANCODE_LCTRL:
        case SDL_SCANCODE_RCTRL:
            return SpecialKey::Ctrl;
        case SDL_SCANCODE_LALT:
        case SDL_SCANCODE_RALT:
            return SpecialKey::Alt;
        case SDL_SCANCODE_MODE:
            return SpecialKey::AltGr;
        case SDL_SCANCODE_INSERT:
            return SpecialKey::Insert;
        case SDL_SCANCODE_CAPSLOCK:
            return SpecialKey::CapsLock;
        case SDL_SCANCODE_NUMLOCKCLEAR:
            return SpecialKey::NumLock;
        default:
            return std::nullopt;
    }
}

std::string key_name(const SDL_Keysym& key) {
    switch (key.scancode) {
        case SDL_SCANCODE_SPACE:
            return "space";
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return "enter";
        case SDL_SCANCODE_ESCAPE:
            return "escape";
        default:
            break;
    }
    // The symbol follows the layout: the key that types z on a German keyboard gives "z", though
    // its scan code is Y's. The range check also keeps symbols too large for a char out of the
    // cast.
    if ((key.sym >= 'a' && key.sym <= 'z') || (key.sym >= '0' && key.sym <= '9')) {
        return std::string(1, static_cast<char>(key.sym));
    }
    return hosts::key_name_from_label(SDL_GetScancodeName(key.scancode));
}

}  // namespace

hosts::PressedKey pressed_key(const SDL_Keysym& key) {
    const bool ctrl = (key.mod & KMOD_CTRL) != 0;
    const bool alt = (key.mod & KMOD_ALT) != 0;
    // Special keys are settled first and never get a name.
    if (const auto special = special_key(key.scancode)) {
        return {*special, ctrl, alt};
    }
    return {key_name(key), ctrl, alt};
}

platform::Key machine_key(const SDL_Keysym& key) {
    return hosts::machine_key(pressed_key(key));
}

bool toggles_fullscreen(const SDL_Keysym& key) {
    return hosts::toggles_fullscreen(pressed_key(key));
}

}  // namespace plim::sdl
