#pragma once
// A key pressed in the page, from the browser's names for it (the DOM `code` of the physical key
// and the `key` it gives on the player's layout) into the terms of the key rules
// (hosts/common/key_rules.h), and what it means there. The page keeps the full-screen keys to
// itself (site/input.js), so they never come here.

#include <string_view>

#include "hosts/common/key_rules.h"
#include "platform/keyboard.h"

namespace plim::web {

// The code picks the special keys, digits, space, enter and escape; letters come as the layout
// gives them, any other key by its code ("F1", "Backspace", "Numpad5" as keypad5, "ArrowUp" as up).
hosts::PressedKey pressed_key(std::string_view code, std::string_view key, bool ctrl);

platform::Key page_key(std::string_view code, std::string_view key, bool ctrl);

}  // namespace plim::web
