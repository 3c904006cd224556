#include "hosts/sdl/key_mapping.h"

#include <cctype>
#include <string>
#include <string_view>

namespace plim::sdl {
namespace {

using platform::Key;
using platform::KeyKind;

bool ctrl_held(const SDL_Keysym& key) {
    return (key.mod & KMOD_CTRL) != 0;
}

// Shift, Ctrl, Alt, Insert and the lock keys, by the names scripts give them; nothing for the
// other keys.
const char* modifier_name(SDL_Scancode scancode) {
    switch (scancode) {
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT:
            return "shift";
        case SDL_SCANCODE_LCTRL:
        case SDL_SCANCODE_RCTRL:
            return "ctrl";
        case SDL_SCANCODE_LALT:
        case SDL_SCANCODE_RALT:
            return "alt";
        case SDL_SCANCODE_MODE:
            return "altgr";
        case SDL_SCANCODE_INSERT:
            return "insert";
        case SDL_SCANCODE_CAPSLOCK:
            return "capslock";
        case SDL_SCANCODE_NUMLOCKCLEAR:
            return "numlock";
        case SDL_SCANCODE_SCROLLLOCK:
            return "scrolllock";
        default:
            return nullptr;
    }
}

// As scripts and traces spell keys: letters, digits, "space", "enter", "escape"; other keys by
// their name in lower-case letters and digits only ("f1", "keypad5").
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
    std::string name;
    for (const char ch : std::string_view(SDL_GetScancodeName(key.scancode))) {
        const auto lower = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if ((lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9')) {
            name += lower;
        }
    }
    return name.size() >= 2 && name[0] >= 'a' && name[0] <= 'z' ? name : "unknown";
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
    if (const char* name = modifier_name(key.scancode)) {
        return {KeyKind::Modifier, name};
    }
    return {KeyKind::Ordinary, key_name(key)};
}

bool toggles_fullscreen(const SDL_Keysym& key) {
    const bool enter = key.scancode == SDL_SCANCODE_RETURN || key.scancode == SDL_SCANCODE_KP_ENTER;
    return key.scancode == SDL_SCANCODE_F11 || (enter && (key.mod & KMOD_ALT) != 0);
}

}  // namespace plim::sdl
