/*
 * Plays short sequences of switches, warps and mouse moves through MouseFollow and checks whose
 * each move is taken to be: the player's, the window's own, or a repeat of the place before the
 * switch. Switched and Warped steps only feed the object, while Moved steps also carry the
 * expected answer. Order matters within a case, since each answer depends on the steps before it.
 */
#include "hosts/sdl/mouse_follow.h"

#include <gtest/gtest.h>

#include <variant>
#include <vector>

namespace plim::sdl {
namespace {

using Move = MouseFollow::Move;
using Point = MouseFollow::Point;

struct Switched {
    Point mouse_at;
};
struct Warped {
    Point to;
};
// `is` is the answer expected from moved() for a mouse reported at `at`.
struct Moved {
    Point at;
    Move is;
};
using Step = std::variant<Switched, Warped, Moved>;

TEST(MouseFollow, TellsTheWindowsMovesAndSdlsRepeatFromThePlayers) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        bool following_after;
    };
    // In the second case (440, 110) is first the repeat of the switch's place, but after the
    // player's move to (633, 254) following has ended, so the same point is then the player's.
    const Case cases[] = {
        {"no switch: every move is the player's", {Moved{{3, 4}, Move::Player}}, false},
        {"the repeat, the window's move, then the player's",
         {Switched{{440, 110}}, Warped{{632, 254}}, Moved{{440, 110}, Move::Repeated},
          Moved{{632, 254}, Move::Own}, Moved{{633, 254}, Move::Player},
          Moved{{440, 110}, Move::Player}},
         false},
        {"maximised again: the first move comes after the second",
         {Switched{{636, 254}}, Warped{{444, 110}}, Warped{{636, 244}},
          Moved{{636, 254}, Move::Repeated}, Moved{{636, 244}, Move::Own},
          Moved{{444, 110}, Move::Own}},
         true},
        {"a second switch while following keeps the place before the first",
         {Switched{{10, 10}}, Warped{{20, 20}}, Moved{{20, 20}, Move::Own}, Switched{{20, 20}},
          Warped{{30, 30}}, Moved{{10, 10}, Move::Repeated}, Moved{{30, 30}, Move::Own}},
         true},
        {"after the player's move a switch starts afresh",
         {Switched{{1, 1}}, Warped{{2, 2}}, Moved{{5, 5}, Move::Player}, Switched{{5, 5}},
          Moved{{2, 2}, Move::Player}},
         false},
    };
    for (const Case& c : cases) {
        // A new object for each case, so that no switch or warp is carried over into the next.
        MouseFollow follow;
        int index = 0;
        for (const Step& step : c.steps) {
            if (const auto* switched = std::get_if<Switched>(&step)) {
                follow.switched(switched->mouse_at);
            } else if (const auto* warped = std::get_if<Warped>(&step)) {
                follow.warped(warped->to);
            } else {
                const auto& moved = std::get<Moved>(step);
                EXPECT_EQ(follow.moved(moved.at), moved.is) << c.name << ", step " << index;
            }
            ++index;
        }
        EXPECT_EQ(follow.following(), c.following_after) << c.name;
    }
}

}  // namespace
}  // namespace plim::sdl
