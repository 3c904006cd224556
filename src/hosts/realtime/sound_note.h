#pragma once
// M, the host's key for the sound, at any time: the sound turned off or on, and a note over the
// picture that says so for a moment of wall time; the pacing takes it off when its time is over.
// The player's choice is kept for the runs that follow, where the host keeps settings.

#include "hosts/realtime/display.h"
#include "hosts/realtime/settings_store.h"
#include "hosts/realtime/sound.h"

namespace plim::realtime {

class SoundNote {
  public:
    static constexpr platform::Nanoseconds kShownFor = 1'500'000'000;

    // `kept` may be missing.
    SoundNote(Sound& sound, Display& display, SettingsStore* kept)
        : sound_(sound), display_(display), kept_(kept) {}

    // Turns the sound off or on at wall time `wall`, with the note saying so.
    void toggle(platform::Nanoseconds wall);
    // Takes the note off once its time is over at `wall`; true when it did.
    bool expire(platform::Nanoseconds wall);
    // Takes the note off now, if there is one.
    void take_off();
    // When the note is to go; kForever while there is none.
    platform::Nanoseconds deadline() const { return until_; }

  private:
    Sound& sound_;
    Display& display_;
    SettingsStore* kept_;
    platform::Nanoseconds until_ = platform::kForever;
};

}  // namespace plim::realtime
