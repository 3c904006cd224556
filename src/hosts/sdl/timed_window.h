#pragma once
// The bench's timings (FrameStats) taken around the window from outside: each present of the
// window's display, and each wait that brought a move of the pointer.

#include "hosts/realtime/display.h"
#include "hosts/realtime/event_wait.h"
#include "hosts/sdl/frame_stats.h"
#include "hosts/sdl/window.h"

namespace plim::sdl {

class TimedDisplay final : public realtime::Display {
  public:
    TimedDisplay(Window& window, FrameStats& stats) : window_(window), stats_(stats) {}

    bool shown() const override { return window_.shown(); }
    bool needs_repaint() const override { return window_.needs_repaint(); }
    platform::Nanoseconds frame_period() const override { return window_.frame_period(); }
    bool present(const platform::Machine& machine) override;
    void new_machine() override { window_.new_machine(); }
    void show_banner(const hosts::Banner& banner) override { window_.show_banner(banner); }
    void show_note(const hosts::Banner& note) override { window_.show_note(note); }
    void show_pointer(const hosts::ShownPointer& pointer) override {
        window_.show_pointer(pointer);
    }
    void show_title(std::string_view title) override { window_.show_title(title); }

  private:
    Window& window_;
    FrameStats& stats_;
};

class TimedEventWait final : public realtime::EventWait {
  public:
    TimedEventWait(realtime::EventWait& events, FrameStats& stats)
        : events_(events), stats_(stats) {}

    void wait_until(platform::Nanoseconds wall, realtime::Inbox& inbox) override;

  private:
    realtime::EventWait& events_;
    FrameStats& stats_;
};

// The window's display and event wait as the host takes them: timed when `stats` is given.
struct TimedWindow {
    TimedWindow(Window& window, realtime::EventWait& events, FrameStats& stats)
        : display(window, stats), events(events, stats) {}
    TimedDisplay display;
    TimedEventWait events;
};

}  // namespace plim::sdl
