#pragma once
// The pacing core of every real-time host: the program runs on the caller's thread and this host
// holds its emulated time to the wall clock. The program may run a little ahead; once it is
// further ahead, the host does the world's work (a frame when one is due and anything may have
// changed, the new tones) and blocks in one wait until the wall clock catches up or an event
// comes. The input that came is handed to the machine at a request boundary and written down, so
// the run can be played back exactly. After a stall the clock's origin moves on instead of racing
// through the missed time. Escape (and, unless told otherwise, the picture hidden or losing the
// keyboard focus) freezes the whole machine (see Standstill) until the player plays on; the
// clock's origin then moves on by the frozen time. Where the program waits for a key, Escape is
// an answer like any other key, and so is a tap, which stands for Enter; elsewhere Escape is the
// host's, as M is, which turns the sound off
// and on with a note that says so (see SoundNote). After the program's own end the host can keep
// its last screen with a banner until the player chooses to play again or quit. The trace has
// the host's own events beside the program's: each freeze and thaw, and each wait of the program
// for a key without a time limit. The host knows
// nothing of any toolkit: the wall clock, the event wait, the display and the sound are
// interfaces.

#include <cstdint>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

#include "hosts/common/input_schedule.h"
#include "hosts/common/run_log.h"
#include "hosts/realtime/frame_pace.h"
#include "hosts/realtime/settings_store.h"
#include "hosts/realtime/sound_note.h"
#include "hosts/realtime/standstill.h"
#include "hosts/realtime/surroundings.h"
#include "platform/host.h"

namespace plim::realtime {

struct PacingLimits {
    // Ahead of the wall clock by more than this, the program waits, until it is only
    // `resume_ahead` ahead: each wait lets it run a good stretch before it must wait again. A
    // stretch a little longer than a pointer's 20 ms between moves lets a moving pointer's wake
    // carry the program on, with no wait of its own between; what it costs is that a touch's
    // tone sounds as much later, some 16 ms on average.
    platform::Nanoseconds run_ahead = 28'000'000;
    platform::Nanoseconds resume_ahead = 4'000'000;
    // The same while nothing can be seen: no frames to show, so fewer waits.
    platform::Nanoseconds hidden_run_ahead = 100'000'000;
    // Behind the wall clock by more than this (the process was stopped, the machine suspended),
    // the clock's origin moves on.
    platform::Nanoseconds stall = 50'000'000;
    // How long the start waits for the sound device to take its first samples.
    platform::Nanoseconds start_hold = 5'000'000'000;
    // While the program keeps up without waiting, the world's work is still done this often.
    platform::Nanoseconds busy_look = 10'000'000;
    // The trace and the recording are flushed at least this often while there is news.
    platform::Nanoseconds flush_interval = 250'000'000;
    // Requests between two looks at the wall clock, unless a request waits longer than `a_step`.
    int requests_between_looks = 8;
    platform::Nanoseconds a_step = 1'000'000;
    // Whether the machine freezes by itself when the picture is hidden or loses the focus.
    bool freeze_when_away = true;
};

// Where the program's input comes from besides the player. With a script, the player's
// pointer never counts and the player's keys only once the script is over (to end the last
// wait); with a source that moves the pointer, the player's pointer does not count either.
struct PacedInput {
    hosts::InputSchedule schedule;  // a script played at its times, a simulated player
    bool player_moves_pointer = true;
};

class PacedHost final : public platform::Host {
  public:
    // `frames` paces the presents of every game on the same display; the player's sound choice
    // (M) is kept in `settings`, if given.
    PacedHost(Surroundings surroundings, FramePace& frames, PacedInput input, hosts::RunLog& log,
              std::ostream& out, std::ostream& err, PacingLimits limits = {},
              SettingsStore* settings = nullptr);

    void run_until(platform::Machine& machine, platform::Nanoseconds deadline,
                   platform::Wake wake) override;
    void record(platform::Machine& machine, const platform::Event& event) override;

    // The wall time at which emulated time 0 falls, once started.
    std::optional<platform::Nanoseconds> origin() const { return origin_; }
    // The game's score as last reported, 0 until it reports one.
    int score() const { return score_; }

    // A note over the picture for as long as the game runs (a replay's), under the sound's note;
    // one without lines takes it off.
    void show_standing_note(hosts::Banner note) { note_.set_standing(std::move(note)); }

    // After the program's own end: keeps its last screen with `banner` over it and sleeps until
    // the player chooses. Nothing to play again (Enter or a click), else the exit code of the
    // process: 0 for Escape, Q or the window closed, a signal's own code.
    std::optional<int> wait_after_end(const platform::Machine& machine,
                                      const hosts::Banner& banner);

  private:
    // Holds the program until the wall clock lets it reach `target`, handing over the player's
    // input meanwhile. False when the call must end now: a quit, or a key while waiting for one.
    bool keep_pace(platform::Machine& machine, platform::Nanoseconds target, platform::Wake wake);
    bool start(platform::Nanoseconds wall);
    // Takes the host's own keys out of the inbox at `wall` (M at once) in a wait of kind `wake`;
    // why the machine must freeze, if it must.
    std::optional<hosts::FreezeCause> take_host_input(platform::Nanoseconds wall,
                                                      platform::Wake wake);
    // Holds the machine frozen until the player plays on, with the freeze and the thaw in the
    // trace; false when the call must end now (a quit, whose exit code the machine then has).
    bool freeze(platform::Machine& machine, hosts::FreezeCause cause);
    // Starts the sound's device again after a freeze and waits until it plays (at most the
    // start's hold); false on a quit meanwhile, whose exit code the machine then has.
    bool restart_sound(platform::Machine& machine);
    // Where the player's pointer is, as far as the host knows: where it last came, else the
    // machine's.
    platform::PointerPosition player_position(const platform::Machine& machine) const;
    // Keeps the speaker's changes for the sound, which takes them with the world's work.
    void keep_tones(const std::vector<platform::SpeakerChange>& changes);
    // Hands the player's input to the machine at a time after `now` and no later than `target`,
    // following the wall clock's `reached`. True when the call must end now.
    bool hand_over_arrived(platform::Machine& machine, platform::Nanoseconds reached,
                           platform::Nanoseconds target, platform::Wake wake);
    // A frame if one is due, the tones, a flush if one is due. Returns the next moment the
    // pacing must look up for a frame (platform::kForever when none).
    platform::Nanoseconds world_work(const platform::Machine& machine, platform::Nanoseconds wall,
                                     platform::Nanoseconds next_wake);

    const WallClock& clock_;
    EventWait& events_;
    Display& display_;
    Sound& sound_;
    PacedInput input_;
    hosts::RunLog& log_;
    std::ostream& out_;
    std::ostream& err_;
    PacingLimits limits_;

    std::optional<platform::Nanoseconds> origin_;
    std::optional<platform::Nanoseconds> first_look_;
    Inbox inbox_;
    std::optional<platform::PointerPosition> player_pointer_;  // the newest that came
    int requests_until_look_ = 0;
    std::vector<platform::SpeakerChange> tones_;
    // Whether the machine may show something that the display has not shown yet.
    bool picture_changed_ = true;
    FramePace& frames_;
    SoundNote note_;
    Standstill standstill_;
    platform::Nanoseconds last_world_work_ = 0;
    platform::Nanoseconds last_flush_ = 0;
    int score_ = 0;
};

}  // namespace plim::realtime
