// The opening and game-over sequences, checked from their tones and from the screen.

#include "game/sequences.h"

#include <gtest/gtest.h>

#include <set>

#include "game/driver.h"
#include "game/score.h"
#include "game_fixture.h"
#include "letters/big_text.h"
#include "platform/font.h"

namespace plim::game {
namespace {

using testing::GameRun;
using testing::run;

constexpr std::uint32_t kOpeningState = 7'654'321;

std::uint32_t next_state(std::uint32_t state) {
    return static_cast<std::uint32_t>((std::uint64_t{state} * 16598013 + 12820163) & 0xFFFFFF);
}

// The colours 1 to 13 that the generator gives from `state` on: the integer part of r x 13, plus 1.
std::vector<int> letter_colours(std::uint32_t state, int count) {
    std::vector<int> colours;
    for (int i = 0; i < count; ++i) {
        state = next_state(state);
        colours.push_back(static_cast<int>(static_cast<float>(state) / (1 << 24) * 13) + 1);
    }
    return colours;
}

// The board, the score line and the pointer as the driver sets them up, then the opening from a
// known generator state.
services::Program opening_from(std::uint32_t state) {
    return [state](services::Services& system) {
        Board board;
        SetUpBoard(system, board);
        system.random.set_state(state);
        std::int16_t score = 55;
        std::int16_t gameLength = 7;
        OpeningSequence(system, board, score, gameLength);
        EXPECT_EQ(score, 0);
        EXPECT_EQ(gameLength, 90);
        EXPECT_EQ(system.random.state(), [&] {
            std::uint32_t s = state;
            for (int i = 0; i < 21; ++i) {
                s = next_state(s);
            }
            return s;
        }());
    };
}

std::vector<testing::TraceLine> tones_without_low_ones(const GameRun& result) {
    std::vector<testing::TraceLine> tones;
    for (const auto& tone : result.events("tone")) {
        if (tone.number("f") != 70) {
            tones.push_back(tone);
        }
    }
    return tones;
}

double tone_time(const GameRun& result, int frequency, int occurrence = 0) {
    for (const auto& tone : result.events("tone")) {
        if (tone.number("f") == frequency && occurrence-- == 0) {
            return tone.t;
        }
    }
    ADD_FAILURE() << "no tone of " << frequency << " Hz";
    return 0;
}

TEST(OpeningSequence, TonesBeforeEachLetterThenTheCountdown) {
    const auto result = run(opening_from(kOpeningState));
    std::vector<int> frequencies;
    std::vector<double> durations;
    for (const auto& tone : tones_without_low_ones(result)) {
        frequencies.push_back(static_cast<int>(tone.number("f")));
        durations.push_back(tone.number("d"));
    }
    const std::vector<int> expected = {100, 200, 300, 400, 500,  600,  700,  900,  1000, 1100, 1200,
                                       380, 410, 440, 470, 1000, 1100, 1000, 1100, 1000, 1100};
    EXPECT_EQ(frequencies, expected);
    for (std::size_t i = 0; i < durations.size(); ++i) {
        EXPECT_EQ(durations[i], i >= 11 && i < 15 ? 5 : 2) << frequencies[i];
    }
    // Each digit's tone plays on through the second's wait; then comes the next digit and its tone.
    const double gap = tone_time(result, 410) - tone_time(result, 380);
    EXPECT_GT(gap, 17 * 65536.0 / 1193182);
    EXPECT_LT(gap, 18 * 65536.0 / 1193182 + 0.05);
}

// The pixels inside a letter's box that differ from the board, and their colours.
std::set<int> letter_colours_on_screen(const platform::Framebuffer& board,
                                       const platform::Framebuffer& screen, int hole,
                                       int& changed) {
    const HoleCorner corner = kHoleCorners[static_cast<std::size_t>(hole - 1)];
    const int left = corner.x + 33;
    const int top = corner.y + 15;
    std::set<int> colours;
    changed = 0;
    for (int y = top - 2; y < top + 96; ++y) {
        for (int x = left - 2; x < left + 48; ++x) {
            const auto i = static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x);
            if (board[i] != screen[i]) {
                colours.insert(screen[i]);
                ++changed;
            }
        }
    }
    return colours;
}

TEST(OpeningSequence, EachLetterTakesTheNextRandomColour) {
    const auto reference = run(opening_from(kOpeningState));
    testing::RunSetup setup;
    const double opening = reference.events("phase").at(0).t;
    setup.snapshot_times = {opening, tone_time(reference, 1200) + 0.6,
                            tone_time(reference, 470) + 0.6};
    const auto result = run(opening_from(kOpeningState), setup);
    ASSERT_EQ(result.snapshots.size(), 3u);
    const auto colours = letter_colours(kOpeningState, 21);
    const int title_holes[] = {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12};
    for (std::size_t i = 0; i < 11; ++i) {
        int changed = 0;
        const auto seen = letter_colours_on_screen(result.snapshots[0], result.snapshots[1],
                                                   title_holes[i], changed);
        EXPECT_EQ(seen, std::set<int>{colours[i]}) << "title letter over hole " << title_holes[i];
        EXPECT_GT(changed, 100);
    }
    // The digits come after a clearing, which leaves the holes a row higher than the board picture
    // drew them: compare with the cleared board at the end.
    const platform::Framebuffer& cleared = result.machine.vga.framebuffer();
    for (int k = 4; k >= 1; --k) {
        int changed = 0;
        const auto seen = letter_colours_on_screen(cleared, result.snapshots[2], k, changed);
        EXPECT_EQ(seen, std::set<int>{colours[static_cast<std::size_t>(11 + 4 - k)]})
            << "digit " << k;
        EXPECT_GT(changed, 50);
    }
    // Hole 8 never receives a letter.
    int changed = 0;
    letter_colours_on_screen(result.snapshots[0], result.snapshots[1], 8, changed);
    EXPECT_EQ(changed, 0);
}

TEST(OpeningSequence, ALetterOfThePlimsColourIsNotTakenForAPlim) {
    // The test point (the hole's x + 45, y + 45) falls on the corner shared by four font pixels of
    // a letter at scale 6, between their discs of radius 3: a letter in the plim's colour never
    // covers it, so the clearing passes stay silent whatever the letter's colour.
    const auto result = run([](services::Services& system) {
        Board board;
        SetUpScreen(system, board);
        LoadPlimSprite(system, board);
        LoadBoard(system, board);
        const std::string letters = "ZAPTHELIMGO1234";
        for (int hole = 1; hole <= 12; ++hole) {
            for (const char letter : letters) {
                const HoleCorner corner = HoleAt(system, board, static_cast<float>(hole));
                letters::DrawBigText(system, std::string(1, letter),
                                     {.scale = 6, .colour = 12, .style = 12},
                                     {.left = static_cast<float>(corner.x + 33),
                                      .top = static_cast<float>(corner.y + 15)});
                HidePlim(system, board, static_cast<float>(hole));
            }
        }
    });
    EXPECT_TRUE(result.events("tone").empty());
}

TEST(GameOverSequence, FlashesThenWritesGameOverAndBringsUpTheBottomRow) {
    std::vector<int> plims_at_start;
    const auto result = run([&](services::Services& system) {
        Board board;
        SetUpScreen(system, board);
        LoadPlimSprite(system, board);
        LoadBoard(system, board);
        ShowPlim(system, board, 2);
        ShowPlim(system, board, 11);
        GameOverSequence(system, board);
    });
    const double over = result.events("phase").at(0).t;
    int shows = 0;
    int hides = 0;
    std::vector<double> bottom_row_times;
    for (const auto& tone : result.events("tone")) {
        if (tone.t < over) {
            continue;
        }
        const int f = static_cast<int>(tone.number("f"));
        if (f == 70) {
            ++hides;
        } else {
            ++shows;
        }
        if (shows > 48 && f != 70) {
            bottom_row_times.push_back(tone.t);
        }
    }
    // 52 shows: 4 x 12, then holes 9 to 12. 60 hides, of which these found a plim: the two that
    // stood before, then 12 in each of the three later flashes and in the clearing.
    EXPECT_EQ(shows, 52);
    EXPECT_EQ(hides, 2 + 3 * 12 + 12);
    ASSERT_EQ(bottom_row_times.size(), 4u);
    for (std::size_t i = 1; i < 4; ++i) {
        const double gap = bottom_row_times[i] - bottom_row_times[i - 1];
        EXPECT_GT(gap, 17 * 65536.0 / 1193182);
        EXPECT_LT(gap, 18 * 65536.0 / 1193182 + 0.01);
    }
    // The final screen: plims in the bottom row only; "GAME" "OVER" in colour 1 above.
    const auto& vga = result.machine.vga;
    const HolePixels test_points = test_point_pixels();
    for (int hole = 1; hole <= kHoles; ++hole) {
        const services::PixelPoint point = test_points[static_cast<std::size_t>(hole - 1)];
        const int colour = vga.pixel(static_cast<int>(point.x), static_cast<int>(point.y));
        EXPECT_EQ(colour == kPlimColour, hole >= 9) << "hole " << hole;
    }
    for (int hole = 1; hole <= 8; ++hole) {
        const services::PixelPoint point = test_points[static_cast<std::size_t>(hole - 1)];
        int letter_pixels = 0;
        for (int y = 0; y < 96; ++y) {
            for (int x = 0; x < 48; ++x) {
                letter_pixels += vga.pixel(static_cast<int>(point.x) - 12 + x,
                                           static_cast<int>(point.y) - 30 + y) == 1;
            }
        }
        EXPECT_GT(letter_pixels, 200) << "letter over hole " << hole;
    }
}

}  // namespace
}  // namespace plim::game
