#pragma once
// What a real-time host's surroundings give the pacing: the wall clock, a wait for the next
// deadline or event that collects the player's input, and the front that shows and sounds the
// machine. A window and a browser page each implement them; tests implement them with a fake
// clock.

#include <deque>
#include <optional>
#include <span>

#include "hosts/common/banner.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/mouse_driver.h"
#include "platform/speaker.h"
#include "platform/timer.h"

namespace plim::realtime {

// Wall time in nanoseconds since an epoch of the clock's own; it never goes back.
class WallClock {
  public:
    virtual ~WallClock() = default;
    virtual platform::Nanoseconds now() const = 0;
};

// The player's input that came while the program ran, not yet handed to the machine.
struct Inbox {
    std::optional<platform::PointerPosition> pointer;  // the newest position
    std::deque<platform::Key> keys;                    // in the order they were pressed
    std::optional<int> quit_exit_code;                 // the program must end now
    bool clicked = false;    // a button of the pointer was pressed over the picture
    bool went_away = false;  // the picture was hidden or lost the keyboard focus
};

class EventWait {
  public:
    virtual ~EventWait() = default;
    // Blocks until the wall clock reaches `wall` (platform::kForever: no time limit) or an event
    // comes, and puts the input that came into `inbox`. With `wall` already past it only
    // collects what is waiting.
    virtual void wait_until(platform::Nanoseconds wall, Inbox& inbox) = 0;
};

class Front {
  public:
    virtual ~Front() = default;
    // The wall time at which emulated time 0 is to fall: when the sound device first takes
    // samples, so that its timeline starts with the program's; nothing while it has still to
    // start.
    virtual std::optional<platform::Nanoseconds> start_moment() = 0;
    // Whether anything of the picture can be seen.
    virtual bool shown() const = 0;
    // Whether the picture must be drawn again although the machine shows nothing new (exposed,
    // resized, switched to or from the full screen).
    virtual bool needs_repaint() const = 0;
    virtual platform::Nanoseconds frame_period() const = 0;
    // Shows the machine's screen with its pointer composed over it, as a screenshot would;
    // false when nothing visible had changed, and nothing was drawn.
    virtual bool present(const platform::Machine& machine) = 0;
    // Plays the speaker's changes; emulated time t is due at wall time `origin` + t.
    virtual void play(std::span<const platform::SpeakerChange> changes,
                      platform::Nanoseconds origin) = 0;
    // The banner that the next presents compose over the picture; one without lines: none.
    virtual void show_banner(const hosts::Banner& banner) = 0;
    // Whether the speaker is heard; it may be turned off and on at any time, and stays so for
    // every game that follows.
    virtual bool sound_on() const = 0;
    virtual void set_sound_on(bool on) = 0;
    // The machine froze: its sound stops at once where it is, a tone cut short included...
    virtual void hold_sound() = 0;
    // ... and goes on from there now, `frozen` of wall time later than it would have.
    virtual void resume_sound(platform::Nanoseconds frozen) = 0;
};

}  // namespace plim::realtime
