#pragma once
// A key pressed in the window, from SDL's codes for it into the terms of the key rules
// (hosts/common/key_rules.h), and what it means there.

#include <SDL.h>

#include "hosts/common/key_rules.h"
#include "platform/keyboard.h"

namespace plim::sdl {

// The physical key (SDL's scan code) picks the special keys and space, enter and escape; letters
// and digits come as the layout gives them, any other key by SDL's name for its scan code.
hosts::PressedKey pressed_key(const SDL_Keysym& key);

platform::Key machine_key(const SDL_Keysym& key);

bool toggles_fullscreen(const SDL_Keysym& key);

}  // namespace plim::sdl
