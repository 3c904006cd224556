#pragma once
// What the player sees of the machine in the page: the frames drawn into the canvas area by area
// with the host's banner over them.

#include "hosts/common/banner.h"
#include "hosts/picture/rgba_picture.h"
#include "hosts/picture/shown_screen.h"
#include "hosts/realtime/display.h"

namespace plim::web {

class PageDisplay final : public realtime::Display {
  public:
    bool shown() const override;
    // The canvas keeps what was drawn into it; only a new banner asks for more.
    bool needs_repaint() const override { return banner_changed_; }
    // The browser shows the canvas at its next refresh, and the program's waits, which end about
    // once a refresh, pace the frames: a frame may be drawn at every wait.
    platform::Nanoseconds frame_period() const override { return 0; }
    bool present(const platform::Machine& machine) override;
    void show_banner(const hosts::Banner& banner) override;
    void show_title(std::string_view title) override;

  private:
    void draw(const platform::Framebuffer& picture, picture::Rect area);

    picture::ShownScreen screen_;
    picture::RgbaPicture rgba_;
    hosts::Banner banner_;
    hosts::BannerBox banner_box_;  // where the banner lies that the canvas shows
    bool banner_changed_ = false;
};

}  // namespace plim::web
