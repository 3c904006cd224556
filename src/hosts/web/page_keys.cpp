/*
 * Turns a DOM key event into the program's key. Special keys are looked for first; what is left
 * becomes a name, from the character typed where that is a letter and otherwise from the code, and
 * hosts::machine_key makes the machine's key of it.
 */
#include "hosts/web/page_keys.h"

#include <array>
#include <optional>
#include <string>
#include <utility>

namespace plim::web {
namespace {

using hosts::SpecialKey;

bool is_letter(char ch) {
    return ch >= 'a' && ch <= 'z';
}

bool is_digit(char ch) {
    return ch >= '0' && ch <= '9';
}

char lower(char ch) {
    return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}

std::optional<SpecialKey> special_key(std::string_view code, std::string_view key, bool ctrl) {
    constexpr std::array<std::pair<std::string_view, SpecialKey>, 12> kSpecial = {{
        {"Pause", SpecialKey::Pause},
        {"ScrollLock", SpecialKey::ScrollLock},
        {"PrintScreen", SpecialKey::PrintScreen},
        {"ShiftLeft", SpecialKey::Shift},
        {"ShiftRight", SpecialKey::Shift},
        {"ControlLeft", SpecialKey::Ctrl},
        {"ControlRight", SpecialKey::Ctrl},
        {"AltLeft", SpecialKey::Alt},
        {"AltRight", SpecialKey::Alt},
        {"Insert", SpecialKey::Insert},
        {"CapsLock", SpecialKey::CapsLock},
        {"NumLock", SpecialKey::NumLock},
    }};
    // Ctrl+Pause, which gives the key "Cancel" whatever its code.
    if (ctrl && key == "Cancel") {
        return SpecialKey::Pause;
    }
    // The right Alt key of layouts that make it AltGr.
    if (key == "AltGraph") {
        return SpecialKey::AltGr;
    }
    for (const auto& [name, special] : kSpecial) {
        if (code == name) {
            return special;
        }
    }
    return std::nullopt;
}

std::string key_name(std::string_view code, std::string_view key) {
    if (code == "Space") {
        return "space";
    }
    if (code == "Enter" || code == "NumpadEnter") {
        return "enter";
    }
    if (code == "Escape") {
        return "escape";
    }
    // The typed letter wins over the key's place: code "KeyY" with key "z", on a German layout,
    // gives "z". Lower case makes Shift and Caps Lock irrelevant.
    if (key.size() == 1 && is_letter(lower(key[0]))) {
        return std::string(1, lower(key[0]));
    }
    // The code gives the digit even with Shift held: "Digit1" with key "!" gives "1".
    if (code.size() == 6 && code.starts_with("Digit") && is_digit(code[5])) {
        return std::string(1, code[5]);
    }
    // Reached when the key is no letter from a to z: "KeyA" typing a Cyrillic letter, more than
    // one byte in UTF-8, gives "a".
    if (code.size() == 4 && code.starts_with("Key") && is_letter(lower(code[3]))) {
        return std::string(1, lower(code[3]));
    }
    if (code.starts_with("Numpad")) {
        // "Numpad7" becomes the label "keypad7"; "NumpadEnter" was caught above.
        return hosts::key_name_from_label("keypad" + std::string(code.substr(6)));
    }
    if (code.starts_with("Arrow")) {
        // "ArrowLeft" goes on as "Left".
        code.remove_prefix(5);
    }
    return hosts::key_name_from_label(code);
}

}  // namespace

hosts::PressedKey pressed_key(std::string_view code, std::string_view key, bool ctrl) {
    // Comes before key_name(), so that a special key is not turned into a name; ctrl is kept
    // either way.
    if (const auto special = special_key(code, key, ctrl)) {
        return {*special, ctrl};
    }
    return {key_name(code, key), ctrl};
}

platform::Key page_key(std::string_view code, std::string_view key, bool ctrl) {
    return hosts::machine_key(pressed_key(code, key, ctrl));
}

}  // namespace plim::web
