// The main loop: its clock tests, the show-all and hide-all events, and the end of play.

#include <gtest/gtest.h>

#include "game/driver.h"
#include "game/score.h"
#include "game_fixture.h"

namespace plim::game {
namespace {

using testing::run;

// The generator state whose next number is `next_state` / 2^24.
std::uint32_t state_before(std::uint32_t next_state) {
    constexpr std::uint32_t kMultiplier = 16598013;
    std::uint32_t inverse = 1;  // Newton's iteration for the inverse modulo 2^24
    for (int i = 0; i < 5; ++i) {
        inverse *= 2 - kMultiplier * inverse;
    }
    return ((next_state - 12820163u) * inverse) & 0xFFFFFF;
}

std::uint32_t next_state(std::uint32_t state) {
    return static_cast<std::uint32_t>((std::uint64_t{state} * 16598013 + 12820163) & 0xFFFFFF);
}

TEST(MainLoopClock, EndTestAndPopUpTick) {
    struct Case {
        float earlier, now;
        bool play_goes_on, tick_due;
    };
    const Case cases[] = {
        {43200.0f, 43289.99f, true, true},   // 89.99 s: one more pass
        {43200.0f, 43290.0f, false, true},   // 90.0 s: play is over
        {43200.0f, 43200.5f, true, false},   // exactly half a second is not a tick
        {43200.1f, 43200.6f, true, false},   // the same in singles of other fractions
        {43200.0f, 43200.55f, true, true},
        {86399.5f, 0.05f, true, true},       // across midnight: 0.55 s
        {86399.5f, 0.0f, true, false},       // across midnight: exactly 0.5 s
        {86370.0f, 60.0f, false, true},      // across midnight: 90 s
        {86370.0f, 59.9f, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.earlier) + " -> " + std::to_string(c.now));
        EXPECT_EQ(PlayGoesOn(c.earlier, c.now, 90), c.play_goes_on);
        EXPECT_EQ(PopUpTickDue(c.earlier, c.now), c.tick_due);
    }
}

// Loads the board, puts plims on `shown` holes, sets the generator so that its next numbers start
// at `first_state`, and plays `seconds` of the main loop.
testing::GameRun PlayFrom(std::uint32_t first_state, std::vector<int> shown, std::int16_t seconds) {
    return run([=](services::Services& system) {
        Board board;
        SetUpScreen(system, board);
        LoadPlimSprite(system, board);
        LoadBoard(system, board);
        for (const int hole : shown) {
            ShowPlim(system, board, static_cast<float>(hole));
        }
        system.random.set_state(state_before(first_state));
        GameState state{0, seconds, 0};
        PlayMainLoop(system, board, state);
    });
}

// The tones of the first `count` plims shown or hidden after play began.
std::vector<int> frequencies_after_play(const testing::GameRun& result) {
    const double play = result.events("phase").at(0).t;
    std::vector<int> frequencies;
    for (const auto& tone : result.events("tone")) {
        if (tone.t >= play) {
            frequencies.push_back(static_cast<int>(tone.number("f")));
        }
    }
    return frequencies;
}

TEST(MainLoopEvents, ShowAllShowsEachHoleWithANumberAboveOneHalf) {
    // The first pass's show-all draw: 4000 / 2^24 x 5000 = 1.19, so the event comes.
    constexpr std::uint32_t kEventDraw = 4000;
    std::vector<int> expected;
    std::uint32_t state = kEventDraw;
    for (int hole = 1; hole <= 12; ++hole) {
        state = next_state(state);
        if (static_cast<float>(state) / (1 << 24) > 0.5f) {
            expected.push_back(10 * hole + 250);
        }
    }
    ASSERT_FALSE(expected.empty());
    const auto played = frequencies_after_play(PlayFrom(kEventDraw, {}, 1));
    ASSERT_GE(played.size(), expected.size());
    EXPECT_EQ(std::vector<int>(played.begin(), played.begin() + static_cast<long>(expected.size())),
              expected);
}

TEST(MainLoopEvents, HideAllHidesHolesInOrderWithTheLowToneWherePlimsStood) {
    // The first pass's show-all draw must not be 1, its hide-all draw must.
    constexpr std::uint32_t kHideAllDraw = 4000;
    const std::uint32_t show_all_draw = state_before(kHideAllDraw);
    ASSERT_NE(static_cast<int>(static_cast<float>(show_all_draw) / (1 << 24) * 5000), 1);
    const auto result = PlayFrom(show_all_draw, {3, 7, 11}, 1);
    const auto played = frequencies_after_play(result);
    ASSERT_GE(played.size(), 3u);
    EXPECT_EQ(std::vector<int>(played.begin(), played.begin() + 3), (std::vector<int>{70, 70, 70}));
    // The hide-all came in the first pass: each low tone waited for the tone before it, back to
    // back from the last plim's show tone.
    const auto tones = result.events("tone");
    for (std::size_t i = 3; i < 6; ++i) {
        EXPECT_NEAR(tones.at(i).t, tones.at(i - 1).t + tones.at(i - 1).number("len"), 1e-6) << i;
    }
}

TEST(MainLoop, PlayEndsAtTheGameLengthAndCountsItsPasses) {
    const auto result = PlayFrom(1234567, {}, 5);
    const double play = result.events("phase").at(0).t;
    const auto passes = result.events("passes");
    ASSERT_EQ(passes.size(), 1u);
    EXPECT_NEAR(passes[0].t - play, 5.0, 0.06);
    EXPECT_GT(passes[0].number("count"), 4000);
}

}  // namespace
}  // namespace plim::game
