/*
 * Hands the speaker's tones to the page as frames of a single timeline, which the first play()
 * starts and later games share. On a clock of any speed but 1 no tones go out, yet holding and
 * resuming are still reported.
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

PageSound::PageSound(const PageClock& clock) : clock_(clock), speaker_(clock.speed() == 1) {
    plim_page_make_speaker(speaker_ ? 1 : 0);
}

std::optional<Nanoseconds> PageSound::start_moment() {
    // Without a speaker there is nothing to wait for, so time starts at the first asking.
    if (speaker_ && plim_page_speaker_running() == 0) {
        return std::nullopt;
    }
    return clock_.now();
}

void PageSound::play(std::span<const platform::SpeakerChange> changes, Nanoseconds origin) {
    if (!speaker_) {
        return;
    }
    // The page must know the start before it gets a tone, and it is told just once.
    if (!timeline_start_) {
        timeline_start_ = origin;
        plim_page_sound_start(PageClock::to_milliseconds(origin));
    }
    // Places a later game on the first game's timeline: with a start at 2 s and an origin at 5 s,
    // its changes count from 3 s.
    const Nanoseconds since_start = origin - *timeline_start_;
    for (const auto& change : changes) {
        const sound::ToneEvent event = timeline_.event(since_start, change);
        plim_page_tone(frames(event.start_frame), frames(event.end_frame), event.frequency_hz);
    }
}

void PageSound::hear(bool on) {
    if (speaker_) {
        plim_page_set_sound(on ? 1 : 0);
    }
}

// The page follows the machine's freeze from these, with a speaker or without.
void PageSound::hold_sound() {
    plim_page_hold_sound();
}

void PageSound::resume_sound(Nanoseconds frozen) {
    plim_page_resume_sound(frames(timeline_.stood_still(frozen)));
}

}  // namespace plim::web
