#pragma once
// What the player hears of the machine in the window: the speaker through the audio device.

#include <memory>
#include <optional>
#include <ostream>
#include <span>

#include "hosts/realtime/sound.h"
#include "hosts/realtime/steady_wall_clock.h"
#include "hosts/sdl/audio_output.h"
#include "hosts/sound/timeline_frames.h"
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
    void hold_sound() override;
    void restart_sound() override;
    bool sound_restarted() override;
    void resume_sound(platform::Nanoseconds frozen) override;

    // The audio device `device` went away: plays on without sound, and says so on `err`.
    void device_removed(std::uint32_t device, std::ostream& err);
    // Closes the audio device (before the window goes).
    void close() { audio_.reset(); }

  private:
    void hear(bool on) override;

    std::unique_ptr<AudioOutput> audio_;
    sound::ToneFeed& tones_;
    const realtime::SteadyWallClock& clock_;
    // The speaker's timeline, which starts when the device took its first samples.
    sound::TimelineFrames timeline_;
};

}  // namespace plim::sdl
