/*
 * Turns a pressed key into the kind and name the emulated PC takes, and separately recognises the
 * full-screen switches. machine_key does not filter those switches out, so a host has to ask
 * toggles_fullscreen first to keep them from the game.
 */
#include "hosts/common/key_rules.h"

namespace plim::hosts {
namespace {

using platform::Key;
using platform::KeyKind;

Key special_key(SpecialKey key, bool ctrl) {
    const Key ctrl_break{KeyKind::CtrlBreak, "ctrl+break"};
    const char* modifier = nullptr;
    switch (key) {
        case SpecialKey::Pause:
            return ctrl ? ctrl_break : Key{KeyKind::Pause, "pause"};
        case SpecialKey::ScrollLock:
            if (ctrl) {
                return ctrl_break;
            }
            // Keys that leave the switch with a name share the Modifier result at the end; the
            // others return at once.
            modifier = "scrolllock";
            break;
        case SpecialKey::PrintScreen:
            return ctrl ? Key{KeyKind::CtrlPrtSc, "ctrl+prtsc"}
                        : Key{KeyKind::Ordinary, "printscreen"};
        case SpecialKey::Shift:
            modifier = "shift";
            break;
        case SpecialKey::Ctrl:
            modifier = "ctrl";
            break;
        case SpecialKey::Alt:
            modifier = "alt";
            break;
        case SpecialKey::AltGr:
            modifier = "altgr";
            break;
        case SpecialKey::Insert:
            modifier = "insert";
            break;
        case SpecialKey::CapsLock:
            modifier = "capslock";
            break;
        case SpecialKey::NumLock:
            modifier = "numlock";
            break;
    }
    return {KeyKind::Modifier, modifier};
}

}  // namespace

Key machine_key(const PressedKey& pressed) {
    if (const auto* special = std::get_if<SpecialKey>(&pressed.key)) {
        return special_key(*special, pressed.ctrl);
    }
    // The variant holds only these two types, so the string is there once SpecialKey is ruled out.
    return {KeyKind::Ordinary, std::get<std::string>(pressed.key)};
}

bool toggles_fullscreen(const PressedKey& pressed) {
    const auto* name = std::get_if<std::string>(&pressed.key);
    return name != nullptr && (*name == "f11" || (*name == "enter" && pressed.alt));
}

std::string key_name_from_label(std::string_view label) {
    std::string name;
    for (const char ch : label) {
        // Plain ASCII comparisons, so the locale has no say and bytes of other letters are
        // dropped.
        const char lower = ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
        if ((lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9')) {
            name += lower;
        }
    }
    // "Page Up" becomes "pageup", while "A" leaves a single letter and becomes "unknown".
    return name.size() >= 2 && name[0] >= 'a' && name[0] <= 'z' ? name : "unknown";
}

}  // namespace plim::hosts
