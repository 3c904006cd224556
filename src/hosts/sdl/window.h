#pragma once
// The game's window: the screen scaled sharply into it with black bars, presented at the
// display's refresh. The game's pointer is the only one, in full screen or not: while it stands
// where the mouse points over the picture, it is the desktop's cursor in the pointer's shape at
// the picture's scale; anywhere else the cursor is blank over the whole window, the bars
// included, and the pointer is composed over each frame, stopping at the picture's edge over the
// bars, where the game takes it to be.

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "hosts/picture/picture_layout.h"
#include "hosts/picture/shown_screen.h"
#include "hosts/sdl/presenter.h"
#include "hosts/sdl/settings.h"
#include "hosts/sdl/window_cursor.h"
#include "platform/mouse_driver.h"
#include "platform/palette.h"
#include "platform/timer.h"
#include "platform/vga.h"

namespace plim::sdl {

class Window {
  public:
    // The window, or nothing with the reason in `error`.
    static std::unique_ptr<Window> open(const Settings& settings, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Shows the adapter's screen with the pointer the window shows (see show_pointer), as the
    // cursor or composed; does nothing and gives false when nothing visible differs from what the
    // window shows and nothing must be drawn again.
    bool present(const platform::Vga& vga, const platform::MouseDriver& mouse);
    // Whether the last present showed the pointer as the desktop's cursor.
    bool pointer_as_cursor() const { return cursor_.showing(); }
    SDL_Window* sdl_window() const { return window_; }
    // Not minimised or hidden.
    bool shown() const;
    // Full screen, or back to the window as it was before, maximised or not.
    void toggle_fullscreen();
    // The screen pixel under a point of the window, where the pointer now is.
    platform::PointerPosition pointer_at(int window_x, int window_y);
    platform::Nanoseconds refresh_period() const;
    // The renderer lost its textures (a device reset): make them anew.
    void recreate_textures();
    // The window's contents were lost or moved (exposed, resized): the next present draws all.
    void repaint_all() { repaint_all_ = true; }
    // Whether the next present draws all, whatever the machine shows.
    bool repaint_pending() const { return repaint_all_; }
    // The banner and the note composed over the picture from the next present on, and the
    // pointer shown (see picture::ShownScreen).
    void show_banner(const hosts::Banner& banner) { screen_.set_banner(banner); }
    void show_note(const hosts::Banner& note) { screen_.set_note(note); }
    void show_pointer(const hosts::ShownPointer& pointer) { pointer_ = pointer; }
    // The next present shows another adapter's screen.
    void take_whole_next() { screen_.take_whole_next(); }

  private:
    Window(const Settings& settings, SDL_Window* window, std::unique_ptr<Presenter> presenter);
    picture::PictureLayout layout();
    // The screen pixel the mouse points at over the picture; none when it is elsewhere.
    std::optional<platform::PointerPosition> mouse_on_picture(const picture::PictureLayout& layout);
    // pointer_at with the layout already at hand: a present takes it once.
    static platform::PointerPosition pointer_at(const picture::PictureLayout& layout, int window_x,
                                                int window_y);
    picture::ScaleMode scale_mode_;
    SDL_Window* window_;
    std::unique_ptr<Presenter> presenter_;
    picture::ShownScreen screen_;
    hosts::ShownPointer pointer_;
    WindowCursor cursor_;
    bool maximized_before_fullscreen_ = false;
    bool repaint_all_ = true;
};

}  // namespace plim::sdl
