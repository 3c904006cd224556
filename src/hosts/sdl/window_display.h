#pragma once
// What the player sees of the machine in the window: its frames, presented at the display's
// refresh.

#include "hosts/realtime/display.h"
#include "hosts/sdl/frame_stats.h"
#include "hosts/sdl/window.h"

namespace plim::sdl {

class WindowDisplay final : public realtime::Display {
  public:
    // `stats` may be missing (no figures kept).
    WindowDisplay(Window& window, FrameStats* stats);

    bool shown() const override { return window_.shown(); }
    bool needs_repaint() const override { return window_.repaint_pending(); }
    platform::Nanoseconds frame_period() const override { return frame_period_; }
    bool present(const platform::Machine& machine) override;
    void show_banner(const hosts::Banner& banner) override { window_.show_banner(banner); }
    void show_note(const hosts::Banner& note) override { window_.show_note(note); }
    void new_machine() override { window_.take_whole_next(); }
    void show_pointer(const hosts::ShownPointer& pointer) override {
        window_.show_pointer(pointer);
    }
    void show_title(std::string_view title) override;

    // The window moved to another display, whose refresh may differ.
    void display_changed();

  private:
    Window& window_;
    FrameStats* stats_;
    platform::Nanoseconds frame_period_;
};

}  // namespace plim::sdl
