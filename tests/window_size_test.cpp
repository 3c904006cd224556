// How large the window opens for the desktop.

#include <gtest/gtest.h>

#include "hosts/sdl/window_size.h"

namespace plim::sdl {
namespace {

using picture::Size;

// The rows rest on a window of 640 x 480 at factor 1, with the decorations added once, after
// scaling. At factor 3 with a 25 high decoration the height is 3 * 480 + 25 = 1465, so a desktop
// 1465 high takes 3 and one 1400 high takes 2.
TEST(WindowSize, TheFactorAskedForWhileItFitsTheDesktopElseTheLargestThatDoes) {
    struct Case {
        // Empty when no factor is asked for; a smaller choice then carries no notice.
        std::optional<int> requested;
        std::optional<Size> usable;
        Size decorations;
        int factor;
        const char* notice;  // nullptr for none
    };
    const Case cases[] = {
        {std::nullopt, Size{1920, 1040}, {}, 2, nullptr},
        {std::nullopt, Size{2560, 1400}, {2, 25}, 2, nullptr},
        {std::nullopt, Size{2560, 1465}, {2, 25}, 3, nullptr},
        {std::nullopt, Size{800, 500}, {}, 1, nullptr},
        {std::nullopt, Size{600, 400}, {}, 1, nullptr},  // smaller than one: still 1
        {std::nullopt, std::nullopt, {}, 1, nullptr},
        {2, Size{1920, 1040}, {}, 2, nullptr},
        {1, Size{600, 400}, {}, 1, nullptr},
        {3, Size{1920, 1040}, {}, 2, "--scale 3 does not fit the desktop (1920 x 1040); using 2"},
        {2,
         Size{1300, 975},
         {2, 25},
         1,
         "--scale 2 does not fit the desktop (1300 x 975); using 1"},
        {2, Size{1280, 960}, {}, 2, nullptr},  // exactly
        {16, Size{3840, 2160}, {}, 4, "--scale 16 does not fit the desktop (3840 x 2160); using 4"},
        {5, std::nullopt, {}, 5, nullptr},  // a desktop of unknown size takes what is asked
    };
    for (const Case& c : cases) {
        const WindowFactor chosen = window_factor(c.requested, c.usable, c.decorations);
        // The label on a failure is the factor asked for, and 0 stands for all the rows that ask
        // for none.
        EXPECT_EQ(chosen.factor, c.factor) << c.requested.value_or(0);
        // An absent notice and an empty one compare alike.
        EXPECT_EQ(chosen.notice.value_or(""), c.notice ? c.notice : "") << c.requested.value_or(0);
    }
}

}  // namespace
}  // namespace plim::sdl
