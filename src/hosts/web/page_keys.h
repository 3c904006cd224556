#pragma once
// What a key pressed in the page means to the emulated PC, from the browser's names for it (the
// DOM `code` of the physical key and the `key` it gives on the player's layout): Ctrl+Pause (and
// Ctrl+Scroll Lock) is Ctrl+Break, Pause halts, Ctrl+PrtSc switches the printer echo, Shift,
// Ctrl, Alt, Insert and the lock keys are modifiers, everything else an ordinary key, named as
// scripts and traces name keys.

#include <string_view>

#include "platform/keyboard.h"

namespace plim::web {

platform::Key page_key(std::string_view code, std::string_view key, bool ctrl);

}  // namespace plim::web
