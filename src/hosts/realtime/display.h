#pragma once
// What a real-time host shows of the machine: its screen with the host's banner and note over it,
// and the pointer composed over all; and a title beside the picture (the window's, the page's
// tab).

#include <optional>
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
    // The same for the note, which lies apart from the banner.
    virtual void show_note(const hosts::Banner& note) = 0;
    // While there is one (a banner is up): the next presents compose the pointer at the player's
    // position `at`, in the machine's pointer shape, shown by the machine or not, in place of the
    // machine's own; nothing: the machine's pointer as the machine has it.
    virtual void follow_pointer(std::optional<platform::PointerPosition> at) = 0;
    // The title beside the picture: the window's, the page's tab.
    virtual void show_title(std::string_view title) = 0;
};

}  // namespace plim::realtime
