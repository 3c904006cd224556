#include "hosts/sdl/key_mapping.h"

#include <cctype>
#include <string>

namespace plim::sdl {
namespace {

using platform::Key;
using platform::KeyKind;

bool ctrl_held(const SDL_Keysym& key) {
    return (key.mod & KMOD_CTRL) != 0;
}

bool modifier(SDL_Scancode scancode) {
    switch (scancode) {
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT:
        case SDL_SCANCODE_LCTRL:
        case SDL_SCANCODE_RCTRL:
        case SDL_SCANCODE_LALT:
        case SDL_SCANCODE_RALT:
        case SDL_SCANCODE_MODE:
        case SDL_SCANCODE_INSERT:
        case SDL_SCANCODE_CAPSLOCK:
        case SDL_SCANCODE_NUMLOCKCLEAR:
        case SDL_SCANCODE_SCROLLLOCK:
            return true;
        default:
            return false;
    }
}

// As scripts and traces spell keys: letters, digits, "space", "enter", "escape"; other keys by
// their name in lower case.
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
    if ((key.sym >= 'a' && key.sym <= 'z') || (key.sym >= '0' && key.sym <= '9')) {
        return std::string(1, static_cast<char>(key.sym));
    }
    std::string name = SDL_GetScancodeName(key.scancode);
    for (auto& ch : name) {
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    return name.empty() ? "unknown" : name;
}

}  // namespace

Key machine_key(const SDL_Keysym& key) {
    const bool break_key =
        key.scancode == SDL_SCANCODE_PAUSE || key.scancode == SDL_SCANCODE_SCROLLLOCK;
    if (break_key && ctrl_held(key)) {
        return {KeyKind::CtrlBreak, "ctrl+break"};
    }
    if (key.scancode == SDL_SCANCODE_PAUSE) {
        return {KeyKind::Pause, "pause"};
    }
    if (key.scancode == SDL_SCANCODE_PRINTSCREEN && ctrl_held(key)) {
        return {KeyKind::CtrlPrtSc, "ctrl+prtsc"};
    }
    return {modifier(key.scancode) ? KeyKind::Modifier : KeyKind::Ordinary, key_name(key)};
}

bool toggles_fullscreen(const SDL_Keysym& key) {
    const bool enter = key.scancode == SDL_SCANCODE_RETURN || key.scancode == SDL_SCANCODE_KP_ENTER;
    return key.scancode == SDL_SCANCODE_F11 || (enter && (key.mod & KMOD_ALT) != 0);
}

}  // namespace plim::sdl
