#include "hosts/web/page_keys.h"

#include <array>
#include <string>
#include <utility>

namespace plim::web {
namespace {

using platform::Key;
using platform::KeyKind;

bool is_letter(char ch) {
    return ch >= 'a' && ch <= 'z';
}

bool is_digit(char ch) {
    return ch >= '0' && ch <= '9';
}

char lower(char ch) {
    return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}

// Shift, Ctrl, Alt, Insert and the lock keys, by the names scripts give them; nothing for the
// other keys.
const char* modifier_name(std::string_view code, std::string_view key) {
    constexpr std::array<std::pair<std::string_view, const char*>, 10> kModifiers = {{
        {"ShiftLeft", "shift"},
        {"ShiftRight", "shift"},
        {"ControlLeft", "ctrl"},
        {"ControlRight", "ctrl"},
        {"AltLeft", "alt"},
        {"AltRight", "alt"},
        {"Insert", "insert"},
        {"CapsLock", "capslock"},
        {"NumLock", "numlock"},
        {"ScrollLock", "scrolllock"},
    }};
    if (key == "AltGraph") {
        return "altgr";
    }
    for (const auto& [name, modifier] : kModifiers) {
        if (code == name) {
            return modifier;
        }
    }
    return nullptr;
}

// Letters as the layout gives them, digits by their key, space, enter and escape; other keys by
// their code in lower-case letters and digits ("f1", "backspace", "keypad5", "up").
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
    if (key.size() == 1 && is_letter(lower(key[0]))) {
        return std::string(1, lower(key[0]));
    }
    if (code.size() == 6 && code.starts_with("Digit") && is_digit(code[5])) {
        return std::string(1, code[5]);
    }
    if (code.size() == 4 && code.starts_with("Key") && is_letter(lower(code[3]))) {
        return std::string(1, lower(code[3]));
    }
    std::string name;
    if (code.starts_with("Numpad")) {
        name = "keypad";
        code.remove_prefix(6);
    } else if (code.starts_with("Arrow")) {
        code.remove_prefix(5);
    }
    for (const char ch : code) {
        const char low = lower(ch);
        if (is_letter(low) || is_digit(low)) {
            name += low;
        }
    }
    return name.size() >= 2 && is_letter(name[0]) ? name : "unknown";
}

}  // namespace

Key page_key(std::string_view code, std::string_view key, bool ctrl) {
    if (ctrl && (code == "Pause" || code == "ScrollLock" || key == "Cancel")) {
        return {KeyKind::CtrlBreak, "ctrl+break"};
    }
    if (code == "Pause") {
        return {KeyKind::Pause, "pause"};
    }
    if (ctrl && code == "PrintScreen") {
        return {KeyKind::CtrlPrtSc, "ctrl+prtsc"};
    }
    if (const char* name = modifier_name(code, key)) {
        return {KeyKind::Modifier, name};
    }
    return {KeyKind::Ordinary, key_name(code, key)};
}

}  // namespace plim::web
