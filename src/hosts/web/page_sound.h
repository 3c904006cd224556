#pragma once
// What the player hears of the machine in the page: the speaker's tones handed to the page, which
// plays them on its audio device at their times.

#include <optional>
#include <span>

#include "hosts/realtime/sound.h"
#include "hosts/web/page_clock.h"

namespace plim::web {

class PageSound final : public realtime::Sound {
  public:
    explicit PageSound(const PageClock& clock) : clock_(clock) {}

    // The player's click that started the program started the sound too: time 0 is now.
    std::optional<platform::Nanoseconds> start_moment() override { return clock_.now(); }
    void play(std::span<const platform::SpeakerChange> changes,
              platform::Nanoseconds origin) override;
    bool sound_on() const override { return sound_on_; }
    void set_sound_on(bool on) override;
    void hold_sound() override;
    void resume_sound(platform::Nanoseconds frozen) override;

  private:
    const PageClock& clock_;
    bool sound_on_ = true;
};

}  // namespace plim::web
