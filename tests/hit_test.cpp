// The hit test and the score line.

#include <gtest/gtest.h>

#include "game/board.h"
#include "game/driver.h"
#include "game/score.h"
#include "game_fixture.h"
#include "letters/big_text.h"

namespace plim::game {
namespace {

using testing::run;

TEST(HitRegions, BoundsAreExcluded) {
    struct Case {
        float x, y;
        int hole;
    };
    const Case cases[] = {
        {23, 100, 0},  {128, 100, 0}, {24, 100, 1},  {127, 100, 1}, {100, 62, 0},
        {100, 167, 0}, {24, 63, 1},   {200, 63, 2},  {400, 100, 3}, {609, 166, 4},
        {50, 250, 5},  {200, 191, 6}, {353, 295, 7}, {600, 200, 8}, {50, 319, 9},
        {200, 422, 10}, {400, 400, 11}, {600, 400, 12}, {300, 455, 0}, {150, 100, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HoleUnder(c.x, c.y), c.hole) << c.x << ", " << c.y;
    }
}

// The board with a plim at hole 6, the score line and the arrow pointer, as at the start of play.
void BoardWithPlimAtHole6(services::Services& system, Board& board) {
    SetUpBoard(system, board);
    ShowPlim(system, board, 6);
}

TEST(CheckHit, TouchingAPlimScoresOnceWithTheSweep) {
    std::int16_t score = 0;
    const auto result = run([&](services::Services& system) {
        Board board;
        BoardWithPlimAtHole6(system, board);
        for (int pass = 0; pass < 5; ++pass) {
            CheckHit(system, board, score);
        }
    }, testing::with_script("0 move 219 229\n"));
    EXPECT_EQ(score, 10);
    const auto scores = result.events("score");
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0].number("value"), 10);
    const auto tones = result.events("tone");
    ASSERT_EQ(tones.size(), 1u + 17 + 1);  // the plim, the sweep, the plim hidden
    for (int i = 0; i < 17; ++i) {
        const auto& tone = tones[static_cast<std::size_t>(1 + i)];
        EXPECT_EQ(tone.number("f"), 1000 + 30 * i);
        EXPECT_EQ(tone.fields.at("d"), "0.1");
        EXPECT_NEAR(tone.number("len"), 3.0 / 32 * 65536 / 1193182, 1e-6);
    }
    EXPECT_EQ(tones.back().number("f"), 70);
    // The hole sprite is back where the plim stood.
    EXPECT_NE(result.machine.vga.pixel(219, 229), kPlimColour);
}

TEST(CheckHit, OtherColoursAndThePlimsColourOutsideTheHolesScoreNothing) {
    struct Case {
        int x, y, colour;
    };
    const Case cases[] = {
        {219, 229, 4},   // inside hole 6, not the plim's colour
        {219, 229, 13},
        {300, 455, 12},  // the time bar in its last ten seconds
        {23, 100, 12},   // hole 1's excluded border line
    };
    for (const Case& c : cases) {
        std::int16_t score = 0;
        const auto result = run([&](services::Services& system) {
            Board board;
            SetUpScreen(system, board);
            LoadPlimSprite(system, board);
            LoadBoard(system, board);
            system.mouse.MouseShow();
            system.mouse.MouseSetPointerShape(1);
            system.screen.set_pixel({static_cast<double>(c.x), static_cast<double>(c.y)}, c.colour);
            const platform::Framebuffer before = system.runtime.machine().vga.framebuffer();
            CheckHit(system, board, score);
            EXPECT_EQ(system.runtime.machine().vga.framebuffer(), before);
        }, testing::with_script("0 move " + std::to_string(c.x) + " " + std::to_string(c.y) + "\n"));
        EXPECT_EQ(score, 0);
        EXPECT_TRUE(result.events("tone").empty());
    }
}

TEST(CheckHit, ScoreBeyond32767IsAnOverflow) {
    std::int16_t score = 32760;
    const auto result = run([&](services::Services& system) {
        Board board;
        BoardWithPlimAtHole6(system, board);
        CheckHit(system, board, score);
    }, testing::with_script("0 move 219 229\n"));
    EXPECT_EQ(result.exit_code, 1);
    ASSERT_EQ(result.events("error").size(), 1u);
    EXPECT_EQ(result.events("error")[0].fields.at("msg"), "Overflow");
}

TEST(ShowScore, TextIsTheWordTwoBlanksAndTheDigits) {
    EXPECT_EQ(ScoreText(0), "Score  0");
    EXPECT_EQ(ScoreText(150), "Score  150");
    EXPECT_EQ(ScoreText(-10), "Score -10");
}

TEST(ShowScore, TheBoxCoversThePreviousDigits) {
    // 150 then 20 looks exactly like 0 then 20: nothing of the old digits survives.
    const auto draw = [](std::int16_t first, std::int16_t second) {
        return run([=](services::Services& system) {
                   Board board;
                   SetUpScreen(system, board);
                   ShowScore(system, first);
                   ShowScore(system, second);
               }, testing::without_pictures())
            .machine.vga.framebuffer();
    };
    const auto after_150 = draw(150, 20);
    EXPECT_EQ(after_150, draw(0, 20));
    // The box itself where no new glyph lies, near its right end: pixel (595, 439).
    EXPECT_EQ(after_150[439 * 640 + 595], 9);
    // The word stands at 415: its first column has lit pixels of colour 15.
    bool word_drawn = false;
    for (int y = 440; y < 472; ++y) {
        for (int x = 415; x < 431; ++x) {
            word_drawn = word_drawn || after_150[static_cast<std::size_t>(y - 1) * 640 + static_cast<std::size_t>(x - 1)] == 15;
        }
    }
    EXPECT_TRUE(word_drawn);
}

}  // namespace
}  // namespace plim::game
