#pragma once
// The game's window: the screen scaled sharply into it with black bars, the pointer composed
// over each frame at the newest position, the host's cursor hidden over the picture, presented at
// the display's refresh.

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "hosts/sdl/picture_layout.h"
#include "hosts/sdl/settings.h"
#include "hosts/sdl/thread_exchange.h"
#include "platform/timer.h"

namespace plim::sdl {

class Window {
  public:
    // The window, or nothing with the reason in `error`.
    static std::unique_ptr<Window> open(const Settings& settings, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Draws the frame with the pointer at `pointer`; `frame_is_new` when it differs from the one
    // presented before.
    void present(const FrameSnapshot& frame, bool frame_is_new, platform::PointerPosition pointer);
    // Not minimised or hidden.
    bool shown() const;
    void toggle_fullscreen();
    // The screen pixel under a point of the window; hides the host's cursor over the picture.
    platform::PointerPosition pointer_at(int window_x, int window_y);
    platform::Nanoseconds refresh_period() const;
    // The renderer lost its textures (a device reset): make them anew.
    void recreate_textures();

  private:
    Window(const Settings& settings, SDL_Window* window, SDL_Renderer* renderer);
    PictureLayout layout() const;
    void upload(const FrameSnapshot& frame, bool frame_is_new, platform::PointerPosition pointer);
    SDL_Texture* sharp_texture(int factor);

    ScaleMode scale_mode_;
    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SDL_Texture* screen_ = nullptr;
    SDL_Texture* sharp_ = nullptr;  // the screen at a whole factor, smoothed down from there
    int sharp_factor_ = 0;
    bool cursor_shown_ = true;
    std::vector<std::uint32_t> colours_;  // the last frame in the texture's format
    platform::Framebuffer composed_{};
};

}  // namespace plim::sdl
