#pragma once
// Where the processor draws the window's picture: a surface the size of the window, whose changed
// areas are then sent to the display. SDL's own window surface, or memory shared with the X
// server (`XShmSurface`).

#include <SDL.h>

#include <span>

#include "hosts/picture/picture_layout.h"

namespace plim::sdl {

class WindowSurface {
  public:
    virtual ~WindowSurface() = default;
    // The size in pixels of what `surface` gives, with no wait.
    virtual picture::Size size() = 0;
    // The surface to draw into, as large as the window is now; another one after the window's
    // size changed; none when there can be none.
    virtual SDL_Surface* surface() = 0;
    // Sends these areas of the surface to the display; false when it could not.
    virtual bool send(std::span<const SDL_Rect> areas) = 0;
};

// SDL's surface of the window, which SDL sends and then waits for the display to take.
class SdlWindowSurface final : public WindowSurface {
  public:
    explicit SdlWindowSurface(SDL_Window* window) : window_(window) {}

    picture::Size size() override {
        const SDL_Surface* surface = SDL_GetWindowSurface(window_);
        return surface ? picture::Size{surface->w, surface->h} : picture::Size{};
    }
    SDL_Surface* surface() override { return SDL_GetWindowSurface(window_); }
    bool send(std::span<const SDL_Rect> areas) override {
        return SDL_UpdateWindowSurfaceRects(window_, areas.data(),
                                            static_cast<int>(areas.size())) == 0;
    }

  private:
    SDL_Window* window_;
};

}  // namespace plim::sdl
