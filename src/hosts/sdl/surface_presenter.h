#pragma once
// The picture drawn by the processor straight into the window's surface (`WindowSurface`), and
// only the areas that changed sent to the display; for a machine without a graphics processor. At a
// whole factor the screen is enlarged into the surface; at any other scale it is enlarged into a
// picture of its own at the next whole factor and smoothed down from there; smaller than the screen
// it is averaged down.

#include <SDL.h>

#include <memory>
#include <span>
#include <vector>

#include "hosts/picture/picture_scaler.h"
#include "hosts/sdl/presenter.h"
#include "hosts/sdl/window_surface.h"

namespace plim::sdl {

class SurfacePresenter final : public Presenter {
  public:
    // The surface of a window that nothing else draws on: neither a renderer nor OpenGL.
    explicit SurfacePresenter(std::unique_ptr<WindowSurface> surface)
        : surface_(std::move(surface)) {}

    picture::Size output_size() override;
    bool show(const picture::ShownScreen& screen, const picture::ScreenChange& change,
              const picture::PictureLayout& layout, bool everything) override;
    void recreate() override;

  private:
    struct FreeSurface {
        void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
    };

    // Keeps the picture at `factor` in the format of `surface`; false when it had to be made.
    bool keep_sharp(const SDL_Surface& surface, int factor);
    // Draws the screen averaged down into `picture` of `surface`; false when it could not.
    bool shrink_into(const picture::ShownScreen& screen, SDL_Surface& surface,
                     picture::Rect picture);

    std::unique_ptr<WindowSurface> surface_;
    // The window's surface drawn into last; SDL makes it anew after a resize.
    SDL_Surface* drawn_ = nullptr;
    picture::Size drawn_size_{};
    std::unique_ptr<SDL_Surface, FreeSurface> sharp_;
    int sharp_factor_ = 0;
    std::vector<SDL_Rect> sent_;        // the areas of the surface sent to the display
    std::vector<std::uint32_t> small_;  // the screen averaged down, below 640 x 480
};

}  // namespace plim::sdl
