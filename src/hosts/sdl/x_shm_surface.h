#pragma once
// The window's picture in memory that the X server shares (MIT-SHM), sent without waiting for the
// server to take it: SDL's own surface waits for a reply at every frame, a sleep and a wake-up of
// the host each. Before the memory is drawn into again the server must have taken the last
// frame; it has when any event or reply since came after it, which a moving pointer's events
// see to; only otherwise does the host wait for the server then.

#include <SDL.h>

#include <memory>
#include <span>

#include "hosts/sdl/window_surface.h"

namespace plim::sdl {

class XShmSurface final : public WindowSurface {
  public:
    // None where the window is not on a local X server with shared memory and a 32-bit visual of
    // eight bits a colour (as SDL's own surface draws it), or the server cannot attach the memory.
    static std::unique_ptr<XShmSurface> make(SDL_Window* window);
    ~XShmSurface() override;
    XShmSurface(const XShmSurface&) = delete;
    XShmSurface& operator=(const XShmSurface&) = delete;

    picture::Size size() override;
    SDL_Surface* surface() override;
    bool send(std::span<const SDL_Rect> areas) override;

  private:
    struct Connection;
    struct Image;

    XShmSurface(SDL_Window* window, std::unique_ptr<Connection> connection);
    // Makes the shared image at the window's size; false when it cannot.
    bool make_image(int width, int height);
    void free_image();

    SDL_Window* window_;
    std::unique_ptr<Connection> connection_;
    std::unique_ptr<Image> image_;
};

}  // namespace plim::sdl
