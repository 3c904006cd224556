#pragma once
// How the window host shows and sounds the game, as the player's kept settings and the command
// line chose for this run.

#include <cstdint>
#include <optional>

#include "hosts/realtime/player_settings.h"

namespace plim::sdl {

struct Settings {
    // The sound on or off at the start, its loudness, and how the picture is scaled.
    realtime::PlayerSettings player;
    // The window this many times 640 x 480; without it, the largest that fits the desktop.
    std::optional<int> window_scale;
    bool fullscreen = false;
    bool audio_device = true;  // none at all with --nosound
    // The wall clock this many times faster than the system's: 1 but in tests, which then have
    // no audio device.
    std::int64_t wall_speed = 1;
};

}  // namespace plim::sdl
