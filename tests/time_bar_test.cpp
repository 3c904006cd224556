// The time bar: where each slice lands and in which colour.

#include "game/time_bar.h"

#include <gtest/gtest.h>

#include "game/board.h"
#include "game_fixture.h"

namespace plim::game {
namespace {

using testing::run;

// The colours along row 455 (inside every slice), pixels 0 to 639.
std::vector<int> bar_row(const platform::Machine& machine) {
    std::vector<int> row;
    for (int x = 0; x < platform::kScreenWidth; ++x) {
        row.push_back(machine.vga.pixel(x, 455));
    }
    return row;
}

// Draws one slice `elapsed` seconds into a 90-second game (the clock stands on a tick boundary at
// the start, so it does not move during the few requests of the call).
platform::Machine slice_at(float elapsed) {
    auto result = run([=](services::Services& system) {
        Board board;
        SetUpScreen(system, board);
        const float now = system.clock.seconds_since_midnight();
        DrawTimeBar(system, now - elapsed, 90);
    }, testing::without_pictures());
    return result.machine;
}

TEST(TimeBar, SliceAndColourAtKeyMoments) {
    struct Case {
        float elapsed;
        int first_pixel, last_pixel, colour;
    };
    const Case cases[] = {
        {0.0f, 26, 30, 11},        // the bar starts at x = 26
        {80.0f, 345, 349, 11},     // ten whole seconds remain: still the first colour
        {80.05f, 346, 350, 12},    // nine remain: the last seconds' colour (e = 80.0508)
        {90.5f, 387, 391, 12},     // past the end: a little beyond 386
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("elapsed " + std::to_string(c.elapsed));
        const auto machine = slice_at(c.elapsed);
        const auto row = bar_row(machine);
        for (int x = 0; x < platform::kScreenWidth; ++x) {
            const bool inside = x >= c.first_pixel && x <= c.last_pixel;
            ASSERT_EQ(row[static_cast<std::size_t>(x)], inside ? c.colour : 0) << "x " << x;
        }
        EXPECT_EQ(machine.vga.pixel(c.first_pixel, 442), c.colour);  // logical 443
        EXPECT_EQ(machine.vga.pixel(c.first_pixel, 466), c.colour);  // logical 467
        EXPECT_EQ(machine.vga.pixel(c.first_pixel, 441), 0);
        EXPECT_EQ(machine.vga.pixel(c.first_pixel, 467), 0);
    }
}

TEST(TimeBar, APauseOfTwoSecondsLeavesAGap) {
    const auto result = run([](services::Services& system) {
        Board board;
        SetUpScreen(system, board);
        const float start = system.clock.seconds_since_midnight() - 10;
        DrawTimeBar(system, start, 90);
        system.keyboard.wait_for_key(2);  // 36 ticks, just under two seconds
        DrawTimeBar(system, start, 90);
    }, testing::without_pictures());
    const auto row = bar_row(result.machine);
    // Slices at 4 x 10 + 26 = 66 to 70 and about 4 x 11.98 + 26 = 74 to 78.
    for (int x = 66; x <= 70; ++x) {
        EXPECT_EQ(row[static_cast<std::size_t>(x)], 11) << x;
    }
    for (int x = 71; x <= 73; ++x) {
        EXPECT_EQ(row[static_cast<std::size_t>(x)], 0) << x;
    }
    EXPECT_EQ(row[75], 11);
}

TEST(TimeBar, AGameAcrossMidnightDrawsWhereItBelongs) {
    const auto result = run([](services::Services& system) {
        Board board;
        SetUpScreen(system, board);
        const float start = system.clock.seconds_since_midnight();
        system.keyboard.wait_for_key(2);
        DrawTimeBar(system, start, 90);
    }, testing::at_clock(23, 59, 59));
    const auto row = bar_row(result.machine);
    EXPECT_EQ(row[34], 11);  // about 4 x 1.98 + 26 = 33.9 to 37.9
    EXPECT_EQ(row[37], 11);
    EXPECT_EQ(row[26], 0);
}

}  // namespace
}  // namespace plim::game
