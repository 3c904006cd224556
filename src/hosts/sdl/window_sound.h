#pragma once
// What the player hears of the machine in the window: the speaker through the audio device.

#include <memory>
#include <optional>
#include <ostream>
#include <span>

#include "hosts/realtime/sound.h"
#include "hosts/realtime/steady_wall_clock.h"
#include "hosts/sdl/audio_output.h"
#include "hosts/sound/tone_timeline.h"

namespace plim::sdl {

class WindowSound final : public realtime::Sound {
  public:
    // `audio` may be missing (no sound).
    WindowSound(std::unique_ptr<AudioOutput> audio, sound::ToneFeed& tones,
                const realtime::SteadyWallClock& clock);

    std::optional<platform::Nanoseconds> start_moment() override;
    void play(std::span<const platform::SpeakerChange> changes,
              platform::Nanoseconds origin) override;
    bool sound_on() const override { return sound_on_; }
    void set_sound_on(bool on) override;
    void hold_sound() override;
    void resume_sound(platform::Nanoseconds frozen) override;

    // The audio device `device` went away: plays on without sound, and says so on `err`.
    void device_removed(std::uint32_t device, std::ostream& err);
    // Closes the audio device (before the window goes).
    void close() { audio_.reset(); }

  private:
    std::unique_ptr<AudioOutput> audio_;
    sound::ToneFeed& tones_;
    const realtime::SteadyWallClock& clock_;
    bool sound_on_ = true;
    // Wall time the machine stood frozen in all: the speaker's timeline is that much behind the
    // device's clock.
    platform::Nanoseconds frozen_in_all_ = 0;
};

}  // namespace plim::sdl
