/*
 * Carries the machine's speaker changes to the audio device on a timeline that begins when the
 * device started. Without a device, from the outset or after its removal, every call still works:
 * the start moment is simply now, tones are discarded and a restart counts as done. Freezes are
 * told to the timeline, so that later tones keep their place.
 */
#include "hosts/sdl/window_sound.h"

namespace plim::sdl {

using platform::Nanoseconds;

WindowSound::WindowSound(std::unique_ptr<AudioOutput> audio, sound::ToneFeed& tones,
                         const realtime::SteadyWallClock& clock)
    : audio_(std::move(audio)), tones_(tones), clock_(clock) {}

std::optional<Nanoseconds> WindowSound::start_moment() {
    if (!audio_) {
        return clock_.now();
    }
    const auto started = audio_->started_at();
    if (!started) {
        // The device is open but has not started yet; the caller gets no moment and has to ask
        // again.
        return std::nullopt;
    }
    return clock_.wall_at(*started);
}

void WindowSound::play(std::span<const platform::SpeakerChange> changes, Nanoseconds origin) {
    if (!audio_) {
        return;
    }
    const auto started = audio_->started_at();
    if (!started) {
        return;  // the device never started: nothing would hear the tones
    }
    // Shifts the origin from the wall clock to the device's start: a start at 2 s and an origin at
    // 5 s give 3 s.
    const Nanoseconds since_start = origin - clock_.wall_at(*started);
    for (const auto& change : changes) {
        // A full queue means the audio thread has stalled; the tone is dropped, not waited for.
        tones_.events.push(timeline_.event(since_start, change));
    }
}

void WindowSound::hear(bool on) {
    if (audio_) {
        audio_->set_muted(!on);
    }
}

void WindowSound::hold_sound() {
    if (audio_) {
        audio_->hold();
    }
}

void WindowSound::restart_sound() {
    if (audio_) {
        audio_->restart();
    }
}

bool WindowSound::sound_restarted() {
    // With no device there is nothing to wait for, so the answer is yes.
    return !audio_ || audio_->running();
}

void WindowSound::resume_sound(Nanoseconds frozen) {
    // The timeline learns of the freeze even without a device; the device, if any, gets the figure
    // it returns.
    const std::int64_t held = timeline_.stood_still(frozen);
    if (audio_) {
        audio_->resume(held);
    }
}

void WindowSound::device_removed(std::uint32_t device, std::ostream& err) {
    // Other playback devices may go away too; they leave this one playing.
    if (audio_ && device == audio_->device()) {
        audio_.reset();
        err << "plim: the sound device went away; playing on without sound\n";
    }
}

}  // namespace plim::sdl
