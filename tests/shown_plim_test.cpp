// A plim as the game shows it in a hole of the board: what looks like the plim is almost all the
// colour that scores, and all of it lies in the hole that a touch there hides.

#include <gtest/gtest.h>

#include <vector>

#include "game/board.h"
#include "game/driver.h"
#include "game/score.h"
#include "game_fixture.h"
#include "platform/vga.h"

namespace plim::game {
namespace {

constexpr int kWidth = platform::kScreenWidth;
constexpr int kHeight = platform::kScreenHeight;

// The pixels of the screen that show the plim: those its stamp changed, and those they enclose
// (the parts of the board that show through it). Found as what the screen's edge cannot reach
// through unchanged pixels.
std::vector<bool> plim_pixels(const platform::Framebuffer& empty,
                              const platform::Framebuffer& shown) {
    const auto at = [](int x, int y) { return static_cast<std::size_t>(y * kWidth + x); };
    std::vector<bool> reached(empty.size(), false);
    std::vector<std::pair<int, int>> to_visit;
    for (int x = 0; x < kWidth; ++x) {
        to_visit.insert(to_visit.end(), {{x, 0}, {x, kHeight - 1}});
    }
    for (int y = 0; y < kHeight; ++y) {
        to_visit.insert(to_visit.end(), {{0, y}, {kWidth - 1, y}});
    }
    while (!to_visit.empty()) {
        const auto [x, y] = to_visit.back();
        to_visit.pop_back();
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight || reached[at(x, y)] ||
            empty[at(x, y)] != shown[at(x, y)]) {
            continue;
        }
        reached[at(x, y)] = true;
        to_visit.insert(to_visit.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
    }
    reached.flip();
    return reached;
}

struct ShownPlim {
    int pixels = 0;
    int in_plim_colour = 0;
    int outside_its_hole = 0;
};

// Shows a plim at `hole` on the board as play sees it, after `restamps` hides of that hole.
ShownPlim show_plim(int hole, int restamps) {
    platform::Framebuffer empty{};
    platform::Framebuffer shown{};
    const auto result = testing::run([&](services::Services& system) {
        Board board;
        SetUpBoard(system, board);
        for (int i = 0; i < restamps; ++i) {
            HidePlim(system, board, static_cast<float>(hole));
        }
        empty = system.runtime.machine().vga.framebuffer();
        ShowPlim(system, board, static_cast<float>(hole));
        shown = system.runtime.machine().vga.framebuffer();
    });
    EXPECT_EQ(result.exit_code, 0);
    ShownPlim plim;
    const std::vector<bool> of_plim = plim_pixels(empty, shown);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const auto i = static_cast<std::size_t>(y * kWidth + x);
            if (!of_plim[i]) {
                continue;
            }
            ++plim.pixels;
            plim.in_plim_colour += shown[i] == kPlimColour;
            plim.outside_its_hole +=
                HoleUnder(static_cast<float>(x), static_cast<float>(y)) != hole;
        }
    }
    return plim;
}

TEST(ShownPlim, TouchingWhatLooksLikeThePlimAlmostAlwaysScoresAtEveryHole) {
    // Hole 1 also after its first restamp, which moves its hole one row up under the plim.
    struct Case {
        int hole;
        int restamps;
    };
    std::vector<Case> cases;
    for (int hole = 1; hole <= kHoles; ++hole) {
        cases.push_back({hole, 0});
    }
    cases.push_back({1, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE("hole " + std::to_string(c.hole) + ", restamps " + std::to_string(c.restamps));
        const ShownPlim plim = show_plim(c.hole, c.restamps);
        EXPECT_GT(plim.pixels, 2500) << "a plim that fills its hole";
        EXPECT_GE(plim.in_plim_colour * 10, plim.pixels * 9)
            << plim.in_plim_colour << " of " << plim.pixels << " pixels in the plim's colour";
        EXPECT_LT(plim.in_plim_colour, plim.pixels) << "eyes and a mouth";
        EXPECT_EQ(plim.outside_its_hole, 0);
    }
}

}  // namespace
}  // namespace plim::game
