#pragma once
// How the window host shows and sounds the game, as the command line chose.

#include <optional>

#include "hosts/picture/picture_layout.h"
#include "hosts/sound/sound_settings.h"

namespace plim::sdl {

struct Settings {
    picture::ScaleMode scale_mode = picture::ScaleMode::Whole;
    // The window this many times 640 x 480; without it, the largest that fits the desktop.
    std::optional<int> window_scale;
    bool fullscreen = false;
    bool sound = true;
    int volume_percent = sound::kDefaultVolumePercent;
};

}  // namespace plim::sdl
