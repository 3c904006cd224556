#pragma once
// The choice of how a new window presents: SDL's renderer on a graphics processor, else the
// processor's own enlarging into the window's surface (X11's shared memory where it can), else
// any renderer SDL has.

#include <SDL.h>

#include <memory>
#include <string>

#include "hosts/sdl/presenter.h"

namespace plim::sdl {

struct PresentedWindow {
    SDL_Window* window = nullptr;
    std::unique_ptr<Presenter> presenter;
};

// A window of `width` x `height` points with SDL_CreateWindow's `flags`, and its presenter; or
// nothing, with the reason in `error`. The window may be made twice: OpenGL, tried and refused,
// leaves a window unfit for a surface of its own.
PresentedWindow open_presented_window(const char* title, int width, int height, Uint32 flags,
                                      std::string& error);

}  // namespace plim::sdl
