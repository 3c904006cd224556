#pragma once
// A person at the game, for the tests that need games a person could have played. It watches the
// screen: it notices a plim, reacts after 200 to 400 ms (most often about a quarter of a second)
// and moves the mouse onto it in one smooth reach, now and then a little past it and back; or,
// on a touch screen, taps it, the pointer then staying where the finger was. Its moves come at a
// rate chosen for the game, 60 to 125 a second, unevenly spaced. Once the game has ended (all
// twelve plims flashed, then the bottom row's four shown one by one under GAME OVER) it presses
// space a second or so later, or leaves the final wait to end by itself.
//
// In its heavier manner its reactions run from 150 to 900 ms, its reaches take up to 700 ms, its
// hand now and then pauses for a second or three, wanders or twitches a pixel or two while idle,
// overshoots more often and farther, or parks on a hole and waits there; its taps land wider of
// the middle. In its sweeping manner it does not wait for plims: it runs the pointer round the
// holes, row by row and back, and takes the plims that come under it.

#include <cstdint>
#include <optional>
#include <vector>

#include "hosts/common/autoplayer.h"
#include "hosts/common/input.h"
#include "hosts/common/player_random.h"
#include "hosts/common/script.h"
#include "reach.h"

namespace plim::testing {

using PointerKind = hosts::PointerKind;
enum class GameEnd { Space, Wait };
enum class Manner { Plain, Heavy, Sweep };

class Person final : public hosts::InputSource {
  public:
    Person(std::uint64_t seed, hosts::PlayingField field, PointerKind pointer, GameEnd end,
           Manner manner = Manner::Plain);

    platform::Nanoseconds next_action(platform::Nanoseconds now) const override;
    std::optional<hosts::Input> act(const platform::Machine& machine) override;

  private:
    struct Hole {
        bool plim = false;                   // a plim seen there at the last look
        platform::Nanoseconds react_at = 0;  // when the person has reacted to it
        int tries = 0;                       // reaches or taps at this plim
    };

    bool plim_colour_at(const platform::Machine& machine, platform::PointerPosition point) const;
    void look(const platform::Machine& machine, platform::Nanoseconds now);
    std::optional<int> choose_target(platform::PointerPosition pointer,
                                     platform::Nanoseconds now) const;
    platform::PointerPosition aim_point(const platform::Machine& machine, int hole);
    std::optional<hosts::Input> move_mouse(const platform::Machine& machine,
                                           platform::Nanoseconds now);
    std::optional<hosts::Input> tap(const platform::Machine& machine, platform::Nanoseconds now);
    std::optional<hosts::Input> sweep(const platform::Machine& machine, platform::Nanoseconds now);
    // The heavier manner's idle hand: a twitch, a slow wander, or nothing.
    std::optional<hosts::Input> idle(platform::PointerPosition pointer, platform::Nanoseconds now);
    // The heavier manner, after a reach ends: a pause, a hole to park on, or neither.
    void after_reach(platform::Nanoseconds now);
    // The longest a reach or a tap's travel takes: `plain` in the plain manner.
    platform::Nanoseconds longest_reach(platform::Nanoseconds plain) const;
    // Starts a reach that shows at once; gives the pointer's first position on it.
    platform::PointerPosition start_reach(platform::PointerPosition from,
                                          platform::PointerPosition to, platform::Nanoseconds now,
                                          platform::Nanoseconds length);

    hosts::PlayingField field_;
    hosts::PlayerRandom random_;
    PointerKind pointer_;
    GameEnd end_;
    Manner manner_;
    platform::Nanoseconds sample_interval_;  // of the pointer's moves and of the look
    platform::Nanoseconds next_sample_ = 0;
    std::vector<Hole> holes_;
    std::optional<int> target_;
    std::optional<Reach> reach_;
    // After a reach past the plim: where the pointer is brought back to, and when.
    std::optional<platform::PointerPosition> correction_;
    platform::Nanoseconds correction_at_ = 0;
    platform::Nanoseconds settled_at_ = 0;  // on the plim without a hit until then: try again
    platform::Nanoseconds free_at_ = 0;     // the hand is ready for the next plim
    platform::Nanoseconds last_tap_ = 0;
    bool all_plims_seen_ = false;
    std::optional<platform::Nanoseconds> press_at_;  // space, once the game's end is seen
    bool pressed_ = false;
    std::optional<int> parked_on_;  // a hole the person waits on, until a plim shows there
    std::size_t sweep_step_ = 0;    // the hole the sweep heads for, along its round
};

}  // namespace plim::testing
