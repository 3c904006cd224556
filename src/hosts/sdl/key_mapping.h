#pragma once
// What a key pressed in the window means to the emulated PC: Ctrl+Pause (and Ctrl+Scroll Lock,
// for keyboards without Pause) is Ctrl+Break, Pause halts, Ctrl+PrtSc switches the printer echo,
// Shift, Ctrl, Alt, Insert and the lock keys are modifiers, everything else an ordinary key.

#include <SDL.h>

#include "platform/keyboard.h"

namespace plim::sdl {

platform::Key machine_key(const SDL_Keysym& key);

// Alt+Enter and F11 switch between the window and the full screen; the game never sees them.
bool toggles_fullscreen(const SDL_Keysym& key);

}  // namespace plim::sdl
