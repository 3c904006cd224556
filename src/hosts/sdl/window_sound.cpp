#include "hosts/sdl/window_sound.h"

#include "hosts/sound/audio_format.h"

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
        return std::nullopt;
    }
    return realtime::SteadyWallClock::wall_of(*started);
}

void WindowSound::play(std::span<const platform::SpeakerChange> changes, Nanoseconds origin) {
    if (!audio_) {
        return;
    }
    const auto started = audio_->started_at();
    if (!started) {
        return;  // the device never started: nothing would hear the tones
    }
    // Frames of the speaker's timeline, which starts when the device took its first samples and
    // stands still while the machine is frozen.
    const Nanoseconds offset =
        origin - realtime::SteadyWallClock::wall_of(*started) - frozen_in_all_;
    for (const auto& change : changes) {
        // A full queue means the audio thread has stalled; the tone is dropped, not waited for.
        tones_.events.push({sound::frame_at(offset + change.start),
                            sound::frame_at(offset + change.start + change.length),
                            change.frequency_hz});
    }
}

void WindowSound::set_sound_on(bool on) {
    sound_on_ = on;
    if (audio_) {
        audio_->set_muted(!on);
    }
}

void WindowSound::hold_sound() {
    if (audio_) {
        audio_->hold();
    }
}

void WindowSound::resume_sound(Nanoseconds frozen) {
    const std::int64_t held_before = sound::frame_at(frozen_in_all_);
    frozen_in_all_ += frozen;
    if (audio_) {
        audio_->resume(sound::frame_at(frozen_in_all_) - held_before);
    }
}

void WindowSound::device_removed(std::uint32_t device, std::ostream& err) {
    if (audio_ && device == audio_->device()) {
        audio_.reset();
        err << "plim: the sound device went away; playing on without sound\n";
    }
}

}  // namespace plim::sdl
