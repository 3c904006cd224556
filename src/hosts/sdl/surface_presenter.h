#pragma once
// The picture drawn by the processor straight into the window's surface, and only the areas that
// changed drawn again and sent to the display; for a machine without a graphics processor. At a
// whole factor the screen is enlarged into the surface; at any other scale, larger or smaller
// than the screen, it is smoothed into it.

#include <SDL.h>

#include <optional>
#include <span>
#include <vector>

#include "hosts/picture/picture_scaler.h"
#include "hosts/picture/picture_smoother.h"
#include "hosts/sdl/presenter.h"

namespace plim::sdl {

class SurfacePresenter final : public Presenter {
  public:
    // A window that nothing has drawn on yet: neither a renderer nor OpenGL.
    explicit SurfacePresenter(SDL_Window* window) : window_(window) {}

    picture::Size output_size() override;
    bool show(const picture::ShownScreen& screen, const picture::ScreenChange& change,
              const picture::PictureLayout& layout, bool everything) override;
    void recreate() override;

  private:
    // Draws the picture's pixels that show `areas` of the screen smoothed into `surface`, where
    // `layout` places them; false when it could not.
    bool smooth_into(const picture::ShownScreen& screen, std::span<const picture::Rect> areas,
                     const picture::PictureLayout& layout, SDL_Surface& surface);

    SDL_Window* window_;
    // The window's surface drawn into last; SDL makes it anew after a resize.
    SDL_Surface* drawn_ = nullptr;
    picture::Size drawn_size_{};
    std::optional<picture::PictureSmoother> smoother_;  // for the picture's size
    std::vector<SDL_Rect> sent_;           // the areas of the surface sent to the display
    std::vector<std::uint32_t> smoothed_;  // an area smoothed, before it goes into the surface
};

}  // namespace plim::sdl
