// The banner over the picture: white letters of the machine's font on a black box with a white
// frame, centred, over a picture that stays as it was around it; and the window's picture, which
// shows it over the screen and the pointer, redraws where it lies, and is the screen again once
// it is gone.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <string>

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

TEST(Banner, WhiteLettersOnABlackFramedBoxCentredOverAPictureLeftAsItWasAround) {
    for (const Banner& banner : {pause_banner(true), pause_banner(false), end_banner(120, 980),
                                 end_banner(0, std::nullopt)}) {
        Framebuffer picture;
        picture.fill(kBackground);
        const BannerBox box = compose_banner(picture, banner);
        EXPECT_EQ(box, banner_box(banner));
        ASSERT_GT(box.width, 0);
        EXPECT_NEAR(box.x + box.width / 2, kScreenWidth / 2, 1);
        EXPECT_NEAR(box.y + box.height / 2, kScreenHeight / 2, 1);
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
    EXPECT_TRUE(has(end_banner(0, std::nullopt), "Enter or click: play again"));
    EXPECT_TRUE(has(end_banner(0, std::nullopt), "Escape or Q: quit"));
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

TEST(ShownScreenBanner, ShowsTheBannerOverScreenAndPointerAndTheScreenAgainWhenItGoes) {
    platform::Machine machine;
    for (int y = 0; y < kScreenHeight; ++y) {
        machine.vga.fill_span(0, y, kScreenWidth, kBackground);
    }
    machine.mouse.show();
    machine.mouse.move_to({320, 240});  // under the banner
    picture::ShownScreen shown;
    const auto update = [&] {
        return shown.update(machine.vga.framebuffer(), machine.vga.palette(), machine.mouse.shape(),
                            machine.mouse.visible(), machine.mouse.position());
    };
    update();
    const Banner banner = pause_banner(true);
    const BannerBox box = banner_box(banner);
    shown.set_banner(banner);
    const picture::ScreenChange shown_banner = update();
    EXPECT_FALSE(shown_banner.everything);
    EXPECT_NE(std::find(shown_banner.areas.begin(), shown_banner.areas.end(),
                        picture::Rect{box.x, box.y, box.width, box.height}),
              shown_banner.areas.end());
    Framebuffer expected = platform::visible_screen(machine);
    compose_banner(expected, banner);
    EXPECT_EQ(shown.picture(), expected);
    // Nothing new: nothing to draw. The pointer moved under it: the banner stays on top.
    EXPECT_TRUE(update().none());
    machine.mouse.move_to({330, 250});
    EXPECT_FALSE(update().none());
    expected = platform::visible_screen(machine);
    compose_banner(expected, banner);
    EXPECT_EQ(shown.picture(), expected);
    // Gone: the screen and the pointer as they are.
    shown.set_banner({});
    EXPECT_FALSE(update().none());
    EXPECT_EQ(shown.picture(), platform::visible_screen(machine));
}

}  // namespace
}  // namespace plim::hosts
