#pragma once
// What the player hears of the machine in the page: the speaker's tones as frames of its
// timeline, handed to the page, whose audio worklet plays them through the window's renderer
// (speaker_module.cpp) on the audio context's clock. On a test's fast wall clock the page plays
// no sound at all: the timeline could not follow an audio clock at another pace.

#include <optional>
#include <span>

#include "hosts/realtime/sound.h"
#include "hosts/sound/timeline_frames.h"
#include "hosts/web/page_clock.h"

namespace plim::web {

class PageSound final : public realtime::Sound {
  public:
    // Tells the page whether it is to make its speaker.
    explicit PageSound(const PageClock& clock);

    // Time 0 is now once the page's speaker plays (or the page plays none); nothing before.
    std::optional<platform::Nanoseconds> start_moment() override;
    void play(std::span<const platform::SpeakerChange> changes,
              platform::Nanoseconds origin) override;
    void hold_sound() override;
    void resume_sound(platform::Nanoseconds frozen) override;

  private:
    void hear(bool on) override;

    const PageClock& clock_;
    const bool speaker_;  // the page plays the tones
    // The wall time at which the speaker's timeline starts: the first game's origin, which the
    // page sets once against its audio clock.
    std::optional<platform::Nanoseconds> timeline_start_;
    sound::TimelineFrames timeline_;
};

}  // namespace plim::web
