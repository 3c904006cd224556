#include "hosts/web/page_sound.h"

#include "hosts/web/page_calls.h"

namespace plim::web {

void PageSound::play(std::span<const platform::SpeakerChange> changes,
                     platform::Nanoseconds origin) {
    for (const auto& change : changes) {
        plim_page_tone(PageClock::to_milliseconds(origin), PageClock::to_milliseconds(change.start),
                       PageClock::to_milliseconds(change.length), change.frequency_hz);
    }
}

void PageSound::set_sound_on(bool on) {
    sound_on_ = on;
    plim_page_set_sound(on ? 1 : 0);
}

void PageSound::hold_sound() {
    plim_page_hold_sound();
}

// The page's audio clock stood still with the machine, and the tones that follow come with the
// clock's origin moved on by the frozen time: nothing more to make up.
void PageSound::resume_sound(platform::Nanoseconds /*frozen*/) {
    plim_page_resume_sound();
}

}  // namespace plim::web
