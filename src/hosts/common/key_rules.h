#pragma once
// What a pressed key means, in whichever host it was pressed: Ctrl+Pause (and Ctrl+Scroll Lock,
// for keyboards without Pause) is Ctrl+Break, Pause halts, Ctrl+PrtSc switches the printer echo,
// Shift, Ctrl, Alt, Insert and the lock keys are modifiers, everything else an ordinary key; and
// Alt+Enter and F11 switch between the window and the full screen instead. A host only says in
// these terms which key was pressed.

#include <string>
#include <string_view>
#include <variant>

#include "platform/keyboard.h"

namespace plim::hosts {

// The keys that the rules know by the physical key, whatever the layout makes of them.
enum class SpecialKey {
    Pause,
    ScrollLock,
    PrintScreen,
    Shift,
    Ctrl,
    Alt,
    AltGr,
    Insert,
    CapsLock,
    NumLock,
};

// A key as a host saw it go down: a special key, or any other by the name scripts give it ("a",
// "7", "space", "enter", "escape", "f11", "keypad5"), with the modifiers held.
struct PressedKey {
    std::variant<SpecialKey, std::string> key;
    bool ctrl = false;
    bool alt = false;
    friend bool operator==(const PressedKey&, const PressedKey&) = default;
};

// The key the emulated PC takes.
platform::Key machine_key(const PressedKey& pressed);

// Alt+Enter and F11 switch between the window and the full screen; the game never sees them. The
// page tests them again in its own script (site/input.js), where the browser grants the full
// screen.
bool toggles_fullscreen(const PressedKey& pressed);

// The name scripts give a key that a host labels `label` ("Page Up", "F1"): its letters and
// digits in lower case, if they make two or more and begin with a letter; else "unknown".
std::string key_name_from_label(std::string_view label);

}  // namespace plim::hosts
