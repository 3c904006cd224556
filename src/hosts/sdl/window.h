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
#include "platform/mouse_driver.h"
#include "platform/vga.h"
#include "platform/palette.h"
#include "platform/timer.h"

namespace plim::sdl {

class Window {
  public:
    // The window, or nothing with the reason in `error`.
    static std::unique_ptr<Window> open(const Settings& settings, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Shows the screen with the pointer composed at `pointer` when `pointer_visible`; does nothing
    // and gives false when nothing visible differs from what the window shows and nothing must be
    // drawn again.
    bool present(const platform::Framebuffer& pixels, const platform::Palette& palette,
                 const platform::PointerShape& shape, bool pointer_visible,
                 platform::PointerPosition pointer);
    SDL_Window* sdl_window() const { return window_; }
    // Not minimised or hidden.
    bool shown() const;
    void toggle_fullscreen();
    // The screen pixel under a point of the window; hides the host's cursor over the picture.
    platform::PointerPosition pointer_at(int window_x, int window_y);
    platform::Nanoseconds refresh_period() const;
    // The renderer lost its textures (a device reset): make them anew.
    void recreate_textures();
    // The window's contents were lost or moved (exposed, resized): the next present draws all.
    void repaint_all() { repaint_all_ = true; }

  private:
    Window(const Settings& settings, SDL_Window* window, SDL_Renderer* renderer);
    PictureLayout layout() const;
    void upload(const platform::Framebuffer& pixels, const platform::Palette& palette,
                const platform::PointerShape& shape, bool pointer_visible,
                platform::PointerPosition pointer);
    // Writes `area` of the texture from the converted frame, or from `pixels` through `colours`.
    void write_to_texture(Rect area, const std::uint32_t* colours,
                          const platform::Framebuffer* pixels);
    SDL_Texture* sharp_texture(int factor);
    // Whether the present may draw only what changed, straight into the window.
    bool damage_only(const PictureLayout& layout) const;
    void present_damage(const PictureLayout& layout);

    ScaleMode scale_mode_;
    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SDL_Texture* screen_ = nullptr;
    SDL_Texture* sharp_ = nullptr;  // the screen at a whole factor, smoothed down from there
    int sharp_factor_ = 0;
    bool cursor_shown_ = true;
    // The frame in the texture: its colour numbers, its palette, in the texture's format, and
    // with the pointer composed over it in the square where it was composed.
    platform::Framebuffer shown_{};
    platform::Palette shown_palette_{};
    std::vector<std::uint32_t> colours_;
    platform::Framebuffer composed_{};
    Rect pointer_square_{};
    platform::PointerShape shown_shape_{};
    bool shown_pointer_visible_ = false;
    platform::PointerPosition shown_pointer_{};
    bool texture_valid_ = false;
    // SDL's own renderer draws into the window's surface, which keeps what was drawn, so that a
    // present may redraw only the screen areas written to the texture since the last one.
    bool draws_into_window_surface_ = false;
    bool repaint_all_ = true;
    std::vector<Rect> damage_;
};

}  // namespace plim::sdl
