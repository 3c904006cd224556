#pragma once
// What a real-time host shows of the machine: its screen with the pointer composed over it, and
// the host's banner over that; and a title beside the picture (the window's, the page's tab).

#include <string_view>

#include "hosts/common/banner.h"
#include "platform/machine.h"
#include "platform/timer.h"

namespace plim::realtime {

class Display {
  public:
    virtual ~Display() = default;
    // Whether anything of the picture can be seen.
    virtual bool shown() const = 0;
    // Whether the picture must be drawn again although the machine shows nothing new (exposed,
    // resized, switched to or from the full screen).
    virtual bool needs_repaint() const = 0;
    virtual platform::Nanoseconds frame_period() const = 0;
    // Shows the machine's screen with its pointer composed over it, as a screenshot would;
    // false when nothing visible had changed, and nothing was drawn.
    virtual bool present(const platform::Machine& machine) = 0;
    // The banner that the next presents compose over the picture; one without lines: none.
    virtual void show_banner(const hosts::Banner& banner) = 0;
    virtual void show_title(std::string_view title) = 0;
};

}  // namespace plim::realtime
