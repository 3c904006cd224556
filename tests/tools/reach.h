#pragma once
// One reach of a person's hand on the mouse: a smooth movement from one point to another, slow at
// both ends (a minimum-jerk profile), its speed peaking a little before half way, its path bowed
// a little to one side, with a pixel or two of tremor in flight and none where it starts or ends.

#include <cstdint>

#include "hosts/common/player_random.h"
#include "platform/mouse_driver.h"
#include "platform/timer.h"

namespace plim::testing {

struct Reach {
    platform::PointerPosition from;
    platform::PointerPosition to;
    platform::Nanoseconds start = 0;
    platform::Nanoseconds length = 0;
    double bend = 0;  // the sideways bow at half way, as a fraction of the distance
    double skew = 1;  // time is taken to this power: below 1, the speed peaks earlier

    platform::Nanoseconds end() const { return start + length; }
    // Where the hand has the pointer at `now`, within [start, end()]: `from` at the start, `to`
    // at the end.
    platform::PointerPosition at(platform::Nanoseconds now, hosts::PlayerRandom& random) const;
};

// A reach that has just moved the pointer by its first pixel at `now`: a person's reaction
// ends with the first movement seen, not with the start of a movement too slow to show.
Reach reach_moving_at(platform::PointerPosition from, platform::PointerPosition to,
                      platform::Nanoseconds now, platform::Nanoseconds length, double bend,
                      double skew);

double distance(platform::PointerPosition a, platform::PointerPosition b);

// How long a person takes to reach a target of `width` pixels over `distance` pixels, by Fitts's
// law, varied from reach to reach, kept within `shortest` and `longest`.
platform::Nanoseconds reach_time(double distance, double width, platform::Nanoseconds shortest,
                                 platform::Nanoseconds longest, hosts::PlayerRandom& random);

}  // namespace plim::testing
