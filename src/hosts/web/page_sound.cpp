#include "hosts/web/page_sound.h"

#include "hosts/sound/audio_format.h"
#include "hosts/web/page_calls.h"

namespace plim::web {

using platform::Nanoseconds;

namespace {

double frames(std::int64_t count) {
    return static_cast<double>(count);
}

}  // namespace

void PageSound::play(std::span<const platform::SpeakerChange> changes, Nanoseconds origin) {
    if (!timeline_start_) {
        timeline_start_ = origin;
        plim_page_sound_start(PageClock::to_milliseconds(origin));
    }
    // Frames of the speaker's timeline, which stands still while the machine is frozen; tones
    // back to back share their frame.
    const Nanoseconds offset = origin - *timeline_start_ - frozen_in_all_;
    for (const auto& change : changes) {
        plim_page_tone(frames(sound::frame_at(offset + change.start)),
                       frames(sound::frame_at(offset + change.start + change.length)),
                       change.frequency_hz);
    }
}

void PageSound::set_sound_on(bool on) {
    sound_on_ = on;
    plim_page_set_sound(on ? 1 : 0);
}

void PageSound::hold_sound() {
    plim_page_hold_sound();
}

void PageSound::resume_sound(Nanoseconds frozen) {
    const std::int64_t held_before = sound::frame_at(frozen_in_all_);
    frozen_in_all_ += frozen;
    plim_page_resume_sound(frames(sound::frame_at(frozen_in_all_) - held_before));
}

}  // namespace plim::web
