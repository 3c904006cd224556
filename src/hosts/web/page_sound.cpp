/*
 * Passes the speaker's changes to the page as tones in frames of one continuous timeline. The
 * first origin played fixes its start, and later origins are measured from there.
 */
#include "hosts/web/page_sound.h"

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
    // With the start at 5 s, an origin at 8 s gives 3 s, so a later game's tones follow the
    // earlier ones.
    const Nanoseconds since_start = origin - *timeline_start_;
    for (const auto& change : changes) {
        const sound::ToneEvent event = timeline_.event(since_start, change);
        plim_page_tone(frames(event.start_frame), frames(event.end_frame), event.frequency_hz);
    }
}

void PageSound::hear(bool on) {
    plim_page_set_sound(on ? 1 : 0);
}

void PageSound::hold_sound() {
    plim_page_hold_sound();
}

void PageSound::resume_sound(Nanoseconds frozen) {
    plim_page_resume_sound(frames(timeline_.stood_still(frozen)));
}

}  // namespace plim::web
