#pragma once
// What the player sees and hears of the machine in the page: the frames drawn into the canvas
// area by area with the host's banner over them, the speaker's tones handed to WebAudio at their
// times.

#include <optional>
#include <span>

#include "hosts/common/banner.h"
#include "hosts/picture/rgba_picture.h"
#include "hosts/picture/shown_screen.h"
#include "hosts/realtime/surroundings.h"
#include "hosts/web/page_clock.h"

namespace plim::web {

class PageFront final : public realtime::Front {
  public:
    explicit PageFront(const PageClock& clock) : clock_(clock) {}

    // The player's click that started the program started the sound too: time 0 is now.
    std::optional<platform::Nanoseconds> start_moment() override { return clock_.now(); }
    bool shown() const override;
    // The canvas keeps what was drawn into it; only a new banner asks for more.
    bool needs_repaint() const override { return banner_changed_; }
    // The browser shows the canvas at its next refresh, and the program's waits, which end about
    // once a refresh, pace the frames: a frame may be drawn at every wait.
    platform::Nanoseconds frame_period() const override { return 0; }
    bool present(const platform::Machine& machine) override;
    void play(std::span<const platform::SpeakerChange> changes,
              platform::Nanoseconds origin) override;
    void show_banner(const hosts::Banner& banner) override;
    bool sound_on() const override { return sound_on_; }
    void set_sound_on(bool on) override;
    void hold_sound() override;
    void resume_sound(platform::Nanoseconds frozen) override;

  private:
    void draw(const platform::Framebuffer& picture, picture::Rect area);

    const PageClock& clock_;
    picture::ShownScreen screen_;
    picture::RgbaPicture rgba_;
    hosts::Banner banner_;
    hosts::BannerBox banner_box_;  // where the banner lies that the canvas shows
    bool banner_changed_ = false;
    bool sound_on_ = true;
};

}  // namespace plim::web
