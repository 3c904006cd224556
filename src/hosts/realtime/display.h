#pragma once
// What a real-time host shows of the machine: its screen with the host's banner and note over it,
// and the pointer composed over all; and a title beside the picture (the window's, the page's
// tab).

#include <string_view>

#include "hosts/common/banner.h"
#include "hosts/common/shown_pointer.h"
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
    // How long a refresh of the display lasts, by the system's clock.
    virtual platform::Nanoseconds frame_period() const = 0;
    // Shows the machine's screen with its pointer composed over it, as a screenshot would;
    // false when nothing visible had changed, and nothing was drawn.
    virtual bool present(const platform::Machine& machine) = 0;
    // The next present shows another machine's screen: a fresh machine's, for the next game.
    virtual void new_machine() = 0;
    // The banner that the next presents compose over the picture; one without lines: none.
    virtual void show_banner(const hosts::Banner& banner) = 0;
    // The same for the note, which lies apart from the banner.
    virtual void show_note(const hosts::Banner& note) = 0;
    // Which pointer the next presents compose: the machine's; while a banner is up, the player's
    // in its place, in the machine's pointer shape whether the machine shows its pointer or not;
    // or none.
    virtual void show_pointer(const hosts::ShownPointer& pointer) = 0;
    // The title beside the picture: the window's, the page's tab.
    virtual void show_title(std::string_view title) = 0;
};

}  // namespace plim::realtime
