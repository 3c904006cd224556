#pragma once
// The picture drawn by the processor straight into the window's surface (`WindowSurface`), and
// only the areas that changed drawn again and sent to the display; for a machine without a
// graphics processor. At a whole factor the screen is enlarged into the surface; at any other
// scale, larger or smaller than the screen, it is smoothed into it.

#include <SDL.h>

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "hosts/picture/picture_scaler.h"
#include "hosts/picture/picture_smoother.h"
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
    // Draws the picture's pixels that show `areas` of the screen smoothed into `surface`, where
    // `layout` places them; false when it could not.
    bool smooth_into(const picture::ShownScreen& screen, std::span<const picture::Rect> areas,
                     const picture::PictureLayout& layout, SDL_Surface& surface);

    std::unique_ptr<WindowSurface> surface_;
    // The window's surface drawn into last; SDL makes it anew after a resize.
    SDL_Surface* drawn_ = nullptr;
    picture::Size drawn_size_{};
    std::optional<picture::PictureSmoother> smoother_;  // for the picture's size
    std::vector<SDL_Rect> sent_;           // the areas of the surface sent to the display
    std::vector<std::uint32_t> smoothed_;  // an area smoothed, before it goes into the surface
};

}  // namespace plim::sdl
