#pragma once
// The frozen and the ended screens of a real-time host: the machine's last screen stays with a
// banner over it that says what the keys do, the player's pointer follows the mouse over it
// without reaching the machine (a finger's shows nowhere), and the host sleeps in one wait
// without a time limit (but for a frame that the display's refresh holds back, and the note's
// end) until the player chooses. The banner goes when its choice is made.

#include <optional>

#include "hosts/common/banner.h"
#include "hosts/realtime/frame_pace.h"
#include "hosts/realtime/sound_note.h"
#include "hosts/realtime/surroundings.h"

namespace plim::realtime {

class Standstill {
  public:
    // What stands still: the machine frozen in the middle of its program, or the program at its
    // end.
    enum class State { Frozen, Ended };

    Standstill(Surroundings surroundings, FramePace& frames, SoundNote& note);

    // Shows the banner of `state` (after the end: `end_banner`) and sleeps until the player
    // chooses. Nothing to go on (frozen: any ordinary key but M and Q, or a click; after the end:
    // Enter or a click), else the exit code of a quit (Q, after the end Escape too, or the
    // surroundings' quit). The pointer is followed from `pointer`, where the player's is as far as
    // the host knows, or the newer one in `inbox`, which stays there; the keys and clicks that
    // came are used up.
    std::optional<int> hold(const platform::Machine& machine, State state,
                            const hosts::Banner& end_banner, platform::PointerPosition pointer,
                            Inbox& inbox);

  private:
    // What comes after the standstill, which the screen must be ready for.
    enum class Next { PlayOn, NewGame, End };
    // The banner comes off; the machine's pointer comes back unless the program is over; the
    // note goes but where play goes on, which takes it off in time.
    void take_banner_off(Next next);
    // Presents the screen as it is now, once the display's refresh allows, unless a quit of the
    // surroundings comes first.
    void present_now(const platform::Machine& machine, Inbox& inbox);

    const WallClock& clock_;
    EventWait& events_;
    Display& display_;
    Sound& sound_;
    hosts::Pointing pointing_;
    FramePace& frames_;
    SoundNote& note_;
};

}  // namespace plim::realtime
