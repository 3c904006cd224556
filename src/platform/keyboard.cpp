/*
 * Turns key names into keys and applies key presses to the keyboard's state. A press is counted as
 * an event whatever its kind; after that only ordinary keys can reach the buffer, while the others
 * change a flag or nothing. A pause decides what becomes of the next ordinary key.
 */
#include "platform/keyboard.h"

#include <array>
#include <utility>

namespace plim::platform {

std::optional<Key> key_from_name(std::string_view name) {
    constexpr std::array<std::pair<std::string_view, KeyKind>, 15> kNamed = {{
        {"space", KeyKind::Ordinary},
        {"enter", KeyKind::Ordinary},
        {"escape", KeyKind::Ordinary},
        {"ctrl+break", KeyKind::CtrlBreak},
        {"pause", KeyKind::Pause},
        {"ctrl+prtsc", KeyKind::CtrlPrtSc},
        {"shift", KeyKind::Modifier},
        {"ctrl", KeyKind::Modifier},
        {"alt", KeyKind::Modifier},
        {"altgr", KeyKind::Modifier},
        {"insert", KeyKind::Modifier},
        {"capslock", KeyKind::Modifier},
        {"numlock", KeyKind::Modifier},
        {"scrolllock", KeyKind::Modifier},
        {"unknown", KeyKind::Ordinary},
    }};
    // The table goes before the general rule, which would accept "shift" or "pause" as ordinary
    // keys; names with a plus sign pass only here.
    for (const auto& [known, kind] : kNamed) {
        if (name == known) {
            return Key{kind, std::string(name)};
        }
    }
    // Single characters keep their case, so "A" and "a" are different keys. Longer names must be
    // lower-case: "f1" passes, "F1" and "1f" do not.
    const bool letter_or_digit = name.size() == 1 && ((name[0] >= 'a' && name[0] <= 'z') ||
                                                      (name[0] >= 'A' && name[0] <= 'Z') ||
                                                      (name[0] >= '0' && name[0] <= '9'));
    // Any other key by its name: lower-case letters and digits, starting with a letter.
    const bool other_key =
        name.size() >= 2 && name[0] >= 'a' && name[0] <= 'z' &&
        name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789") == std::string_view::npos;
    if (letter_or_digit || other_key) {
        return Key{KeyKind::Ordinary, std::string(name)};
    }
    return std::nullopt;
}

void Keyboard::press(const Key& key) {
    ++events_;
    switch (key.kind) {
        case KeyKind::Ordinary:
            if (paused_) {
                paused_ = false;  // the key that ends a pause is swallowed
                break;
            }
            // Counted before the buffer's limit is checked: with 15 keys waiting, another press
            // raises the count but is not stored.
            ++ordinary_presses_;
            if (buffer_.size() < kBufferSize) {
                buffer_.push_back(key);
            }
            break;
        case KeyKind::Modifier:
            break;
        case KeyKind::CtrlBreak:
            break_flag_ = true;
            // Ctrl+Break ends a pause as well, and its flag stays set until take_break reads it.
            paused_ = false;
            break;
        case KeyKind::Pause:
            paused_ = true;
            break;
        case KeyKind::CtrlPrtSc:
            printer_echo_ = !printer_echo_;
            break;
    }
}

}  // namespace plim::platform
