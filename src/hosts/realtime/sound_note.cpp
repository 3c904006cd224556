/*
 * Switches the sound and times its note by one deadline, which also tells whether a note is up.
 */
#include "hosts/realtime/sound_note.h"

namespace plim::realtime {

void SoundNote::toggle(platform::Nanoseconds wall) {
    const bool on = !sound_.sound_on();
    sound_.set_sound_on(on);
    if (kept_) {
        kept_->keep_sound_on(on);
    }
    display_.show_note(hosts::sound_note(on));
    // Another press while the note shows starts its time afresh.
    until_ = wall + kShownFor;
}

bool SoundNote::expire(platform::Nanoseconds wall) {
    if (wall < until_) {
        return false;
    }
    take_off();
    return true;
}

void SoundNote::take_off() {
    if (until_ != platform::kForever) {
        display_.show_note({});
        until_ = platform::kForever;
    }
}

}  // namespace plim::realtime
