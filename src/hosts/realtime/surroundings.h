#pragma once
// What a real-time host's surroundings give the pacing: the wall clock, a wait for the next
// deadline or event that collects the player's input, the display and the sound, and how the
// player points (the banners' words follow it). A window and a browser page each implement them;
// tests implement them with a fake clock.

#include "hosts/common/banner.h"
#include "hosts/realtime/display.h"
#include "hosts/realtime/event_wait.h"
#include "hosts/realtime/sound.h"
#include "hosts/realtime/wall_clock.h"

namespace plim::realtime {

struct Surroundings {
    const WallClock& clock;
    EventWait& events;
    Display& display;
    Sound& sound;
    hosts::Pointing pointing = hosts::Pointing::Mouse;
};

}  // namespace plim::realtime
