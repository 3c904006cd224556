#pragma once
// Where a real-time host keeps the player's settings from one run to the next: a file in the
// window's configuration directory, the browser's storage in the page. What the command line or
// the address chose for one run is the host's and never passes through here.

#include "hosts/realtime/player_settings.h"

namespace plim::realtime {

class SettingsStore {
  public:
    virtual ~SettingsStore() = default;
    // The settings kept so far; the defaults while none are.
    virtual PlayerSettings kept() const = 0;
    // Keeps `settings` for the runs that follow.
    virtual void keep(const PlayerSettings& settings) = 0;

    // The player turned the sound off or on: kept with the other settings as they were kept.
    void keep_sound_on(bool on) {
        PlayerSettings settings = kept();
        settings.sound_on = on;
        keep(settings);
    }
};

}  // namespace plim::realtime
