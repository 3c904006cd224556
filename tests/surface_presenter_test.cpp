// The picture drawn straight into a window's surface, under SDL's offscreen video driver: at a
// whole factor it is the screenshot enlarged, with black bars, after any run of changes drawn one
// area at a time and after a resize; at other scales, after changes drawn one area at a time, it
// is the picture drawn afresh, the screenshot smoothed, with black bars.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <random>
#include <vector>

#include "hosts/picture/picture_layout.h"
#include "hosts/picture/picture_smoother.h"
#include "hosts/picture/shown_screen.h"
#include "hosts/sdl/surface_presenter.h"
#include "platform/frame.h"
#include "platform/machine.h"
#include "scribble.h"

namespace plim::sdl {
namespace {

using picture::PictureLayout;
using picture::Rect;
using picture::ScaleMode;
using picture::ScreenChange;
using picture::ShownScreen;
using picture::Size;

using platform::kScreenHeight;
using platform::kScreenWidth;

// Each round, scribble() alters the one machine, update() brings shown_ up to it and returns the
// change, and a presenter draws that change. The pixel checks then build the expected picture from
// machine_ itself, so nothing may alter the machine between update() and the check.
class SurfacePresenterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The window's own surface, never one made through a renderer.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // The driver is named so that no display is needed. A failure here ends SetUp, and the
        // test body is then skipped.
        ASSERT_EQ(SDL_VideoInit("offscreen"), 0) << SDL_GetError();
        machine_.vga.set_mode(platform::DisplayMode::Graphics640x480x16);
        machine_.vga.set_palette_entry(3, {10, 20, 30});
        machine_.mouse.show();
    }
    void TearDown() override {
        // The fixture owns the windows. The presenters are locals of the test bodies, so they are
        // gone by now, and the windows must go before the video system does.
        for (SDL_Window* window : windows_) {
            SDL_DestroyWindow(window);
        }
        SDL_VideoQuit();
    }

    // A window whose surface starts out white, so that undrawn bars show.
    SDL_Window* window(Size size) {
        SDL_Window* window = SDL_CreateWindow("test", 0, 0, size.width, size.height, 0);
        windows_.push_back(window);
        // The surface belongs to the window and must not be freed here.
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 255, 255, 255));
        return window;
    }

    // The qualification is needed: inside the class, the plain name would find this member and not
    // the free function.
    void scribble() { plim::scribble(machine_, random_); }

    // Called once a round: the change it returns is relative to what shown_ held before, so every
    // presenter drawing that round must be given this same result.
    ScreenChange update() {
        return shown_.update(machine_.vga, machine_.mouse.shape(), machine_.mouse.visible(),
                             machine_.mouse.position());
    }

    static PictureLayout layout_of(SDL_Window* window, ScaleMode mode) {
        // Asked for again on each call, since a resize makes the earlier surface pointer invalid.
        const SDL_Surface* surface = SDL_GetWindowSurface(window);
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window, &width, &height);
        return PictureLayout({width, height}, {surface->w, surface->h}, mode);
    }

    // Surface pixels unlike the screenshot enlarged into the picture, black around it.
    int wrong_pixels(SDL_Window* window, const PictureLayout& layout) const {
        const SDL_Surface* surface = SDL_GetWindowSurface(window);
        // EXPECT, because gtest's ASSERT macros can't be used in a function that returns a value.
        // The row casts below rely on four bytes a pixel.
        EXPECT_EQ(surface->format->BytesPerPixel, 4);
        const platform::Framebuffer screen = platform::visible_screen(machine_);
        const Rect picture = layout.picture();
        // Holds only for a layout at a whole factor of 1 or more; a picture narrower than the
        // screen would give 0 and a division by zero below. A picture 1280 wide gives 2, so
        // picture columns 6 and 7 both show screen column 3.
        const int factor = picture.width / kScreenWidth;
        int wrong = 0;
        for (int y = 0; y < surface->h; ++y) {
            // The pitch counts bytes and may include padding, so the row is found on a byte
            // pointer before the cast.
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch);
            for (int x = 0; x < surface->w; ++x) {
                platform::Rgb8 colour{};
                const int sx = x - picture.x;
                const int sy = y - picture.y;
                // Bars are ruled out before dividing: at factor 2, an sx of -1 would be rounded to
                // column 0 and pass for picture.
                if (sx >= 0 && sy >= 0 && sx < picture.width && sy < picture.height) {
                    const std::uint8_t number =
                        screen[static_cast<std::size_t>(sy / factor) * kScreenWidth +
                               static_cast<std::size_t>(sx / factor)];
                    colour = platform::to_rgb8(machine_.vga.palette()[number]);
                }
                wrong +=
                    row[x] == SDL_MapRGB(surface->format, colour.red, colour.green, colour.blue)
                        ? 0
                        : 1;
            }
        }
        return wrong;
    }

    // Surface pixels unlike the screenshot smoothed into the picture, black around it.
    int unlike_smoothed(SDL_Window* window, const PictureLayout& layout) const {
        const SDL_Surface* surface = SDL_GetWindowSurface(window);
        // This format keeps red, green and blue in the low 24 bits, which lets the smoother's
        // output be compared without converting it.
        EXPECT_EQ(surface->format->format, SDL_PIXELFORMAT_RGB888);
        const Rect picture = layout.picture();
        std::vector<std::uint32_t> smoothed(static_cast<std::size_t>(picture.width) *
                                            picture.height);
        // The whole picture is smoothed in one call, straight from the machine, so the result owes
        // nothing to areas drawn earlier.
        picture::PictureSmoother({picture.width, picture.height})
            .smooth(platform::visible_screen(machine_), machine_.vga.palette(),
                    {0, 0, picture.width, picture.height}, smoothed);
        int unlike = 0;
        for (int y = 0; y < surface->h; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch);
            for (int x = 0; x < surface->w; ++x) {
                const int sx = x - picture.x;
                const int sy = y - picture.y;
                const bool inside = sx >= 0 && sy >= 0 && sx < picture.width && sy < picture.height;
                const std::uint32_t wanted =
                    inside ? smoothed[static_cast<std::size_t>(sy) * picture.width + sx] : 0;
                // The surface's top byte is unused and masked off; the wanted value is not masked,
                // so its own top byte has to be 0.
                unlike += (row[x] & 0xFFFFFF) == wanted ? 0 : 1;
            }
        }
        return unlike;
    }

    // Compares four bytes for each pixel, the unused one included, but not the padding at the row
    // ends, as the two pitches may differ.
    static bool same_pixels(SDL_Window* one, SDL_Window* other) {
        const SDL_Surface* a = SDL_GetWindowSurface(one);
        const SDL_Surface* b = SDL_GetWindowSurface(other);
        if (a->w != b->w || a->h != b->h) {
            return false;
        }
        for (int y = 0; y < a->h; ++y) {
            if (std::memcmp(static_cast<const std::uint8_t*>(a->pixels) + y * a->pitch,
                            static_cast<const std::uint8_t*>(b->pixels) + y * b->pitch,
                            static_cast<std::size_t>(a->w) * 4) != 0) {
                return false;
            }
        }
        return true;
    }

    platform::Machine machine_;
    ShownScreen shown_;
    // The fixed seed repeats the same changes on each run, so a failing round can be reproduced.
    std::mt19937 random_{5};
    std::vector<SDL_Window*> windows_;
};

TEST_F(SurfacePresenterTest, ShowsTheScreenshotEnlargedWithBarsThroughChangesAndResizes) {
    // The largest whole factor that fits is 2 both here and after the resize (1100 / 480 is still
    // 2), but the space around the picture differs.
    SDL_Window* shown_window = window({1400, 1000});
    SurfacePresenter presenter(std::make_unique<SdlWindowSurface>(shown_window));
    for (int round = 0; round < 12; ++round) {
        if (round == 6) {
            // The surface is made anew: the presenter finds it out, unasked.
            SDL_SetWindowSize(shown_window, 1920, 1100);
        }
        if (round == 9) {
            // Recolours pixels whose colour numbers stay the same, so comparing numbers alone
            // would miss them.
            machine_.vga.set_palette_entry(5, {63, 0, 40});
        }
        scribble();
        const PictureLayout layout = layout_of(shown_window, ScaleMode::Whole);
        ASSERT_TRUE(presenter.show(shown_, update(), layout, false)) << SDL_GetError();
        ASSERT_EQ(wrong_pixels(shown_window, layout), 0) << "round " << round;
    }
}

TEST_F(SurfacePresenterTest, SmoothedPicturesDrawnInPartsEqualThoseDrawnAfresh) {
    struct Case {
        Size window;
        ScaleMode mode;
    };
    const Case cases[] = {
        {{1000, 750}, ScaleMode::Fit},   // 1.5625 from factor 2
        {{1500, 1000}, ScaleMode::Fit},  // bars left and right
        {{1920, 1080}, ScaleMode::Fit},  // full screen: 1440 x 1080
        {{1024, 768}, ScaleMode::Fit},   // 1.6
        {{853, 640}, ScaleMode::Fit},    // 1.3328
        {{1001, 751}, ScaleMode::Fit},   // odd
        {{320, 300}, ScaleMode::Whole},  // too small
        {{641, 481}, ScaleMode::Fit},    // just larger
    };
    // shown_ carries over from case to case while the window and presenter are new, so the first
    // change may cover only part of the screen, yet the whole picture must appear.
    for (const Case& c : cases) {
        SDL_Window* kept_window = window(c.window);
        SurfacePresenter kept(std::make_unique<SdlWindowSurface>(kept_window));
        for (int round = 0; round < 6; ++round) {
            scribble();
            const ScreenChange change = update();
            const PictureLayout layout = layout_of(kept_window, c.mode);
            // Guards the table: a case at a whole factor would not test smoothing. The 320 x 300
            // window qualifies because not even factor 1 fits.
            ASSERT_FALSE(layout.whole_scale());
            ASSERT_TRUE(kept.show(shown_, change, layout, false)) << SDL_GetError();
            SDL_Window* fresh_window = window(c.window);
            SurfacePresenter fresh(std::make_unique<SdlWindowSurface>(fresh_window));
            // The last argument asks for everything to be drawn, whatever the change says; the
            // kept presenter passes false.
            ASSERT_TRUE(fresh.show(shown_, change, layout, true)) << SDL_GetError();
            EXPECT_TRUE(same_pixels(kept_window, fresh_window))
                << c.window.width << " x " << c.window.height << ", round " << round;
        }
        // Kept and fresh could agree and both be wrong, so the final round is also held against
        // the smoother's own output.
        EXPECT_EQ(unlike_smoothed(kept_window, layout_of(kept_window, c.mode)), 0)
            << c.window.width << " x " << c.window.height;
    }
}

}  // namespace
}  // namespace plim::sdl
