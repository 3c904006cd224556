// The banner over the picture: white letters of the machine's font on a black box with a white
// frame, centred, over a picture that stays as it was around it, and the note near the top, apart
// from the banners; and the picture that the window and the page show, with banner and note over
// the screen and the pointer (the machine's, or the player's that it follows) over them, which
// redraws where they change and is the screen again once they are gone.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <optional>
#include <string>
#include <vector>

#include "hosts/common/banner.h"
#include "hosts/picture/shown_screen.h"
#include "platform/font.h"
#include "platform/frame.h"
#include "platform/machine.h"

namespace plim::hosts {
namespace {

using platform::Framebuffer;
using platform::kScreenHeight;
using platform::kScreenWidth;

constexpr std::uint8_t kBackground = 4;

std::uint8_t at(const Framebuffer& picture, int x, int y) {
    return picture[static_cast<std::size_t>(y) * kScreenWidth + static_cast<std::size_t>(x)];
}

bool inside(const BannerBox& box, int x, int y) {
    return x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
}

// How many pixels the font sets for the letters of `banner`.
int letter_pixels(const Banner& banner) {
    int count = 0;
    for (const std::string& line : banner.lines) {
        for (const char ch : line) {
            for (const std::uint8_t row : platform::kFont8x16[static_cast<unsigned char>(ch)]) {
                count += std::popcount(row);
            }
        }
    }
    return count;
}

// Ten games of the longest lines: late September, a day's game, scores of five digits.
BestGames ten_long_games() {
    BestGames games;
    for (int i = 0; i < 10; ++i) {
        games.add({99'990 - i, DateAndTime{{2026, 9, 30}, 23, 50 + i}, true});
    }
    return games;
}

TEST(Banner, WhiteLettersOnABlackFramedBoxOverAPictureLeftAsItWasAround) {
    const BannerBox pause_box = banner_box(pause_banner(true));
    const BannerBox end_box = banner_box(end_banner(120, 980));
    RecordingHeader replayed;
    replayed.played = DateAndTime{{2026, 9, 30}, 23, 59};
    for (const Banner& banner :
         {pause_banner(true), pause_banner(false), end_banner(120, 980),
          end_banner(0, std::nullopt),
          end_banner(99'990, 99'990, Pointing::Mouse, false, ten_long_games(), 9),
          replay_end_banner({}, replayed, 99'990), sound_note(true), sound_note(false),
          replay_note({}, replayed, 99'990)}) {
        Framebuffer picture;
        picture.fill(kBackground);
        const BannerBox box = compose_banner(picture, banner);
        EXPECT_EQ(box, banner_box(banner));
        ASSERT_GT(box.width, 0);
        EXPECT_NEAR(box.x + box.width / 2, kScreenWidth / 2, 1);
        if (banner.place == BannerPlace::Middle) {
            EXPECT_NEAR(box.y + box.height / 2, kScreenHeight / 2, 1);
        } else {
            // Near the top, under the title line, and clear of both banners.
            EXPECT_GE(box.y, 16) << banner.lines[0];
            EXPECT_LT(box.y + box.height, std::min(pause_box.y, end_box.y)) << banner.lines[0];
        }
        int white_inside = 0;
        for (int y = 0; y < kScreenHeight; ++y) {
            for (int x = 0; x < kScreenWidth; ++x) {
                const std::uint8_t colour = at(picture, x, y);
                if (!inside(box, x, y)) {
                    ASSERT_EQ(colour, kBackground) << x << ", " << y;
                } else if (x == box.x || y == box.y || x == box.x + box.width - 1 ||
                           y == box.y + box.height - 1) {
                    ASSERT_EQ(colour, 15) << "the frame at " << x << ", " << y;
                } else {
                    ASSERT_TRUE(colour == 0 || colour == 15) << x << ", " << y;
                    white_inside += colour == 15;
                }
            }
        }
        // Every letter whole, none cut off or drawn twice.
        EXPECT_EQ(white_inside, letter_pixels(banner)) << banner.lines[0];
    }
}

TEST(Banner, SaysWhatTheKeysDo) {
    const auto has = [](const Banner& banner, const std::string& text) {
        return std::find(banner.lines.begin(), banner.lines.end(), text) != banner.lines.end();
    };
    EXPECT_TRUE(has(pause_banner(true), "Escape: play on"));
    EXPECT_TRUE(has(pause_banner(true), "M: sound off"));
    EXPECT_TRUE(has(pause_banner(false), "M: sound on"));
    EXPECT_TRUE(has(pause_banner(false), "Q: quit"));
    EXPECT_TRUE(has(end_banner(120, 980), "Your score: 120"));
    EXPECT_TRUE(has(end_banner(120, 980), "Best score: 980"));
    EXPECT_TRUE(has(end_banner(0, std::nullopt), "Best score: none yet"));
    EXPECT_TRUE(has(end_banner(120, 540, Pointing::Mouse, true), "Day's best: 540"));
    EXPECT_TRUE(has(end_banner(0, std::nullopt, Pointing::Mouse, true), "Day's best: none yet"));
    EXPECT_TRUE(has(end_banner(0, std::nullopt), "Enter or click: play again"));
    EXPECT_TRUE(has(end_banner(0, std::nullopt), "Escape or Q: quit"));
    // On a touch screen a tap does what the click does, and no key is named: a finger has none.
    EXPECT_EQ(pause_banner(true, Pointing::Touch).lines,
              (std::vector<std::string>{"Paused", "", "Tap: play on"}));
    EXPECT_EQ(pause_banner(false, Pointing::Touch), pause_banner(true, Pointing::Touch));
    EXPECT_EQ(
        end_banner(0, std::nullopt, Pointing::Touch).lines,
        (std::vector<std::string>{"Your score: 0", "Best score: none yet", "", "Tap: play again"}));
    // The best games in columns, this one marked at its place.
    const Banner listed = end_banner(99'981, 99'990, Pointing::Mouse, false, ten_long_games(), 9);
    ASSERT_EQ(listed.lines.size(), 17u);
    EXPECT_EQ(listed.lines[3], "Your best games:");
    for (std::size_t i = 4; i < 14; ++i) {
        EXPECT_EQ(listed.lines[i].size(), listed.lines[13].size()) << listed.lines[i];
    }
    EXPECT_EQ(listed.lines[13], "10. 99981  30 September 2026, 23:59  day's game  <- this game");
    EXPECT_TRUE(has(listed, "Enter or click: play again"));
    EXPECT_EQ(replay_end_banner({ReplaySource::Kind::Board, "ann"}, {}, 40).lines,
              (std::vector<std::string>{"End of the replay", "ann's game", "Score: 40", "",
                                        "Enter or click: play a game", "Escape or Q: quit"}));
    EXPECT_EQ(sound_note(false).lines, std::vector<std::string>{"Sound off"});
    EXPECT_EQ(sound_note(true).lines, std::vector<std::string>{"Sound on"});
}

// Whose a replay is comes from where it came, never from its recording's own word: a board's
// game is under the board's name, and only a kept game is the player's own.
TEST(Banner, AReplaySaysWhoseGameItIsFromWhereItCame) {
    RecordingHeader day_of_ann;
    day_of_ann.daily = CalendarDate{2027, 1, 4};
    day_of_ann.played = DateAndTime{{2027, 1, 4}, 14, 5};
    day_of_ann.player = "Mallory";  // what a recording says of itself
    RecordingHeader bare;
    bare.player = "Mallory";
    const ReplaySource board{ReplaySource::Kind::Board, "Ann"};
    const ReplaySource board_s{ReplaySource::Kind::Board, "james"};
    const ReplaySource kept{ReplaySource::Kind::Kept, ""};
    const ReplaySource recording{};
    const struct {
        ReplaySource source;
        RecordingHeader header;
        const char* note;
        const char* whose;  // in the banner after the replay
    } cases[] = {
        {board, day_of_ann, "Replay of Ann's game of 4 January 2027 - it ends with 990",
         "Ann's game of 4 January 2027"},
        {board_s, day_of_ann, "Replay of james's game of 4 January 2027 - it ends with 990",
         "james's game of 4 January 2027"},
        {kept, day_of_ann, "Replay of your game of 4 January 2027, 14:05 - it ends with 990",
         "Your game of 4 January 2027, 14:05"},
        {kept, bare, "Replay of your game - it ends with 990", "Your game"},
        {recording, day_of_ann,
         "Replay of a recorded game of 4 January 2027, 14:05 - it ends with 990",
         "A recorded game of 4 January 2027, 14:05"},
        {recording, bare, "Replay of a recorded game - it ends with 990", "A recorded game"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(replay_note(c.source, c.header, 990), (Banner{{c.note}, BannerPlace::Top}));
        EXPECT_EQ(replay_end_banner(c.source, c.header, 990, Pointing::Touch).lines,
                  (std::vector<std::string>{"End of the replay", c.whose, "Score: 990", "",
                                            "Tap: play a game"}));
    }
}

// A name of any script shows a place a character: '?' where the font has no glyph, and none for
// a mark that goes with the letter before it.
TEST(Banner, TextOfAnyScriptShowsAPlaceACharacter) {
    const std::pair<const char*, const char*> shown_as[] = {
        {"Zoe\u0308", "Zoe"},
        {"Jos\u00E9", "Jos?"},
        {"O\u2019Brien", "O'Brien"},
        {"\u674E\u5C0F\u9F99", "???"},
        {"a\xFF"
         "b",
         "a?b"},
    };
    for (const auto& [text, like] : shown_as) {
        Framebuffer picture;
        picture.fill(kBackground);
        Framebuffer expected = picture;
        EXPECT_EQ(compose_banner(picture, {{text}}), compose_banner(expected, {{like}})) << text;
        EXPECT_EQ(picture, expected) << text;
    }
}

TEST(Banner, NoLinesDrawNothingAndLinesTooLongOrTooManyStayOnTheScreen) {
    Framebuffer picture;
    picture.fill(kBackground);
    Framebuffer untouched = picture;
    EXPECT_EQ(compose_banner(picture, {}), BannerBox{});
    EXPECT_EQ(picture, untouched);
    const Banner huge{std::vector<std::string>(40, std::string(120, 'W'))};
    EXPECT_EQ(compose_banner(picture, huge), (BannerBox{0, 0, kScreenWidth, kScreenHeight}));
}

// What lies over the screen in one present, and what the machine does before it.
struct OverStep {
    const char* name;
    void (*change)(platform::Machine& machine);
    Banner banner;
    Banner note;
    ShownPointer pointer;
    bool none;  // nothing to draw
};

// The screen as the player must see it: the banner and the note over the machine's screen, and
// over them one pointer, the player's or the machine's if it shows it, or none.
Framebuffer seen(const platform::Machine& machine, const OverStep& step) {
    Framebuffer picture = machine.vga.framebuffer();
    compose_banner(picture, step.banner);
    compose_banner(picture, step.note);
    if (step.pointer.whose == ShownPointer::Whose::Player) {
        platform::compose_pointer(picture, machine.mouse.shape(), step.pointer.player);
    } else if (step.pointer.whose == ShownPointer::Whose::Machine && machine.mouse.visible()) {
        platform::compose_pointer(picture, machine.mouse.shape(), machine.mouse.position());
    }
    return picture;
}

TEST(ShownScreenBanner, ShowsBannerAndNoteOverTheScreenOnePointerOverAllAndTheScreenWhenTheyGo) {
    const Banner pause = pause_banner(true);
    const Banner note = sound_note(false);
    const ShownPointer player = players_pointer({100, 200});
    const ShownPointer over_banner = players_pointer({330, 250});
    const auto nothing = [](platform::Machine&) {};
    const std::vector<OverStep> steps = {
        {"the screen, the machine's pointer where the banner comes", nothing, {}, {}, {}, false},
        {"the banner, the machine's pointer over it", nothing, pause, {}, {}, false},
        {"the player's pointer followed in place of the machine's",
         nothing,
         pause,
         {},
         player,
         false},
        {"followed over the banner", nothing, pause, {}, over_banner, false},
        {"the machine's pointer hidden: the followed one stays",
         [](platform::Machine& m) { m.mouse.hide(); },
         pause,
         {},
         over_banner,
         true},
        {"the machine's pointer moved: nothing new",
         [](platform::Machine& m) {
             m.mouse.move_to({20, 20});
         },
         pause,
         {},
         over_banner,
         true},
        {"the note beside it", nothing, pause, note, over_banner, false},
        {"drawn under the banner and the note",
         [](platform::Machine& m) {
             for (int y = 20; y < 300; y += 3) {
                 m.vga.fill_span(250, y, 140, 9);
             }
         },
         pause, note, over_banner, false},
        {"the note gone", nothing, pause, {}, over_banner, false},
        {"banner and player's pointer gone: the machine's pointer hidden as it is",
         nothing,
         {},
         {},
         {},
         false},
        {"the machine's pointer shown where it was moved",
         [](platform::Machine& m) { m.mouse.show(); },
         {},
         {},
         {},
         false},
        {"no pointer: the program is over", nothing, {}, {}, no_pointer(), false},
        {"the machine's pointer moved: nothing new",
         [](platform::Machine& m) {
             m.mouse.move_to({300, 300});
         },
         {},
         {},
         no_pointer(),
         true},
    };
    platform::Machine machine;
    for (int y = 0; y < kScreenHeight; ++y) {
        machine.vga.fill_span(0, y, kScreenWidth, kBackground);
    }
    machine.mouse.show();
    machine.mouse.move_to({320, 240});
    picture::ShownScreen shown;
    Framebuffer before{};
    for (const OverStep& step : steps) {
        step.change(machine);
        shown.set_banner(step.banner);
        shown.set_note(step.note);
        shown.show_pointer(step.pointer);
        const picture::ScreenChange change = shown.update(
            machine.vga, machine.mouse.shape(), machine.mouse.visible(), machine.mouse.position());
        const Framebuffer expected = seen(machine, step);
        EXPECT_EQ(shown.picture(), expected) << step.name;
        EXPECT_EQ(change.none(), step.none) << step.name;
        int missed = 0;
        for (int y = 0; y < kScreenHeight && !change.everything; ++y) {
            for (int x = 0; x < kScreenWidth; ++x) {
                const bool drawn = std::any_of(
                    change.areas.begin(), change.areas.end(), [&](const picture::Rect& a) {
                        return x >= a.x && x < a.x + a.width && y >= a.y && y < a.y + a.height;
                    });
                missed += at(before, x, y) != at(expected, x, y) && !drawn ? 1 : 0;
            }
        }
        EXPECT_EQ(missed, 0) << step.name;
        before = expected;
    }
}

}  // namespace
}  // namespace plim::hosts
