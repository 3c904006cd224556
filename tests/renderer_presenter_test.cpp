// The picture drawn through SDL's renderer (its software renderer under the offscreen video
// driver), smaller than the screen: after each run of changes, and after the window was larger
// for a while, it is the screenshot smoothed to the picture's size, with black bars.

#include <gtest/gtest.h>

#include <SDL.h>

#include <random>
#include <string>
#include <vector>

#include "hosts/picture/picture_layout.h"
#include "hosts/picture/picture_smoother.h"
#include "hosts/picture/shown_screen.h"
#include "hosts/sdl/renderer_presenter.h"
#include "platform/frame.h"
#include "platform/machine.h"
#include "scribble.h"

namespace plim::sdl {
namespace {

using picture::PictureLayout;
using picture::Rect;
using picture::ScaleMode;
using picture::Size;

using platform::kScreenHeight;
using platform::kScreenWidth;

// Puts random changes on an emulated machine, draws them through a RendererPresenter into an
// offscreen window, and compares the output with a reference smoothed straight from the machine's
// screen. scribble() alters the machine, show() turns the difference into a change and presents
// it, and unlike_smoothed() reads the renderer back and counts the pixels that differ. shown_ and
// presenter_ keep their state from round to round, so a part wrongly left undrawn stays visible to
// later comparisons.
class RendererPresenterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The software renderer on the window's own surface, never one that SDL would make
        // through OpenGL.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        ASSERT_EQ(SDL_VideoInit("offscreen"), 0) << SDL_GetError();
        // At half the screen's width, a 4:3 picture takes 320 x 240 of this window and leaves 60
        // rows for the black bars.
        window_ = SDL_CreateWindow("test", 0, 0, 320, 300, 0);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        SDL_Renderer* renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        std::string error;
        presenter_ = RendererPresenter::make(renderer, error);
        ASSERT_NE(presenter_, nullptr) << error;
        machine_.vga.set_mode(platform::DisplayMode::Graphics640x480x16);
        machine_.vga.set_palette_entry(3, {10, 20, 30});
        machine_.mouse.show();
    }
    // GoogleTest calls this even after an ASSERT in SetUp has failed, so the window may still be
    // null. The presenter goes first because it draws through a renderer bound to the window.
    void TearDown() override {
        presenter_.reset();
        if (window_) {
            SDL_DestroyWindow(window_);
        }
        SDL_VideoQuit();
    }

    void scribble() { plim::scribble(machine_, random_); }

    bool show() {
        const picture::ScreenChange change =
            shown_.update(machine_.vga, machine_.mouse.shape(), machine_.mouse.visible(),
                          machine_.mouse.position());
        // The layout is worked out anew from the current output size, so a resized window takes
        // effect at the next call without further notice.
        const Size output = presenter_->output_size();
        return presenter_->show(shown_, change, PictureLayout(output, output, ScaleMode::Fit),
                                false);
    }

    // Output pixels unlike the screenshot smoothed into the picture, black around it.
    int unlike_smoothed() {
        const Size output = presenter_->output_size();
        const Rect picture = PictureLayout(output, output, ScaleMode::Fit).picture();
        std::vector<std::uint32_t> smoothed(static_cast<std::size_t>(picture.width) *
                                            picture.height);
        picture::PictureSmoother({picture.width, picture.height})
            .smooth(platform::visible_screen(machine_), machine_.vga.palette(),
                    {0, 0, picture.width, picture.height}, smoothed);
        std::vector<std::uint32_t> drawn(static_cast<std::size_t>(output.width) * output.height);
        SDL_Renderer* renderer = SDL_GetRenderer(window_);
        if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB888, drawn.data(),
                                 output.width * 4) != 0) {
            ADD_FAILURE() << SDL_GetError();
            // No count can be -1, so the caller's comparison with zero fails as well.
            return -1;
        }
        int unlike = 0;
        for (int y = 0; y < output.height; ++y) {
            for (int x = 0; x < output.width; ++x) {
                const int sx = x - picture.x;
                const int sy = y - picture.y;
                const bool inside = sx >= 0 && sy >= 0 && sx < picture.width && sy < picture.height;
                // The two buffers have different row lengths: smoothed holds the picture alone,
                // drawn the bars too.
                const std::uint32_t wanted =
                    inside ? smoothed[static_cast<std::size_t>(sy) * picture.width + sx] : 0;
                // SDL leaves the top byte of this format unused, so it is masked off before
                // comparing.
                unlike +=
                    (drawn[static_cast<std::size_t>(y) * output.width + x] & 0xFFFFFF) == wanted
                        ? 0
                        : 1;
            }
        }
        return unlike;
    }

    SDL_Window* window_ = nullptr;
    std::unique_ptr<RendererPresenter> presenter_;
    platform::Machine machine_;
    picture::ShownScreen shown_;
    std::mt19937 random_{7};
};

TEST_F(RendererPresenterTest, SmallerThanTheScreenIsTheScreenshotSmoothedThroughChanges) {
    for (int round = 0; round < 10; ++round) {
        // The large frame updates shown_ too, so the change handed over after the shrink need not
        // mention what altered meanwhile; the small picture must still come out whole.
        if (round == 4) {
            // Larger for a while, the small picture not drawn meanwhile.
            SDL_SetWindowSize(window_, 800, 600);
            scribble();
            ASSERT_TRUE(show());
            SDL_SetWindowSize(window_, 320, 300);
        }
        if (round == 7) {
            // 640 / 213 is not a whole number, so output pixels now straddle screen pixels, where
            // 320 halved them evenly.
            SDL_SetWindowSize(window_, 213, 170);
        }
        scribble();
        ASSERT_TRUE(show());
        EXPECT_EQ(unlike_smoothed(), 0) << "round " << round;
    }
}

}  // namespace
}  // namespace plim::sdl
