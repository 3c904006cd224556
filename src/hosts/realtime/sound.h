#pragma once
// What a real-time host plays of the machine: the speaker's changes on a sound device whose
// clock starts the program's.

#include <optional>
#include <span>

#include "platform/speaker.h"
#include "platform/timer.h"

namespace plim::realtime {

class Sound {
  public:
    virtual ~Sound() = default;
    // The wall time at which emulated time 0 is to fall: when the sound device first takes
    // samples, so that its timeline starts with the program's; nothing while it has still to
    // start.
    virtual std::optional<platform::Nanoseconds> start_moment() = 0;
    // Plays the speaker's changes; emulated time t is due at wall time `origin` + t.
    virtual void play(std::span<const platform::SpeakerChange> changes,
                      platform::Nanoseconds origin) = 0;
    // Whether the speaker is heard; it may be turned off and on at any time, and stays so for
    // every game that follows.
    bool sound_on() const { return on_; }
    void set_sound_on(bool on) {
        on_ = on;
        hear(on);
    }
    // The machine froze: its sound stops at once where it is, a tone cut short included, and
    // the device may stop with it...
    virtual void hold_sound() = 0;
    // ... the machine is about to play on: a stopped device starts again, and is playing (still
    // the silence of the standstill) once sound_restarted(), when no tone of it would be cut...
    virtual void restart_sound() {}
    virtual bool sound_restarted() { return true; }
    // ... and the sound goes on from where it stood now, `frozen` of wall time later than it
    // would have.
    virtual void resume_sound(platform::Nanoseconds frozen) = 0;

  protected:
    // The speaker is to be heard from now on, or not.
    virtual void hear(bool on) = 0;

  private:
    bool on_ = true;
};

}  // namespace plim::realtime
