#pragma once
// The game's window, the display of the window host: the screen scaled sharply into it with
// black bars, presented at the display's refresh. The game's pointer is the only one, in full
// screen or not: while it stands where the mouse points over the picture, it is the desktop's
// cursor in the pointer's shape at the picture's scale; anywhere else the cursor is blank over
// the whole window, the bars included, and the pointer is composed over each frame, stopping at
// the picture's edge over the bars, where the game takes it to be. A switch to or from the full
// screen moves the picture under the mouse: the mouse is moved with it, to the game's pointer.

#include <SDL.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "hosts/picture/picture_layout.h"
#include "hosts/picture/shown_screen.h"
#include "hosts/realtime/display.h"
#include "hosts/sdl/mouse_follow.h"
#include "hosts/sdl/presenter.h"
#include "hosts/sdl/settings.h"
#include "hosts/sdl/window_cursor.h"
#include "platform/mouse_driver.h"
#include "platform/timer.h"

namespace plim::sdl {

class Window final : public realtime::Display {
  public:
    // The window, or nothing with the reason in `error`.
    static std::unique_ptr<Window> open(const Settings& settings, std::string& error);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Not minimised or hidden.
    bool shown() const override;
    bool needs_repaint() const override { return repaint_all_; }
    platform::Nanoseconds frame_period() const override { return frame_period_; }
    // Shows the adapter's screen with the pointer the window shows (see show_pointer), as the
    // cursor or composed; does nothing and gives false when nothing visible differs from what the
    // window shows and nothing must be drawn again.
    bool present(const platform::Machine& machine) override;
    void new_machine() override { screen_.take_whole_next(); }
    void show_banner(const hosts::Banner& banner) override { screen_.set_banner(banner); }
    void show_note(const hosts::Banner& note) override { screen_.set_note(note); }
    void show_pointer(const hosts::ShownPointer& pointer) override { pointer_ = pointer; }
    void show_title(std::string_view title) override;

    // Whether the last present showed the pointer as the desktop's cursor.
    bool pointer_as_cursor() const { return cursor_.showing(); }
    SDL_Window* sdl_window() const { return window_; }
    // The screen pixel that a move of the mouse to a window point brings the game's pointer to;
    // none for the move that SDL repeats, at the point where the mouse was before, after a
    // switch to or from the full screen.
    std::optional<platform::PointerPosition> pointer_moved(int window_x, int window_y);
    // Full screen, or back to the window as it was before, maximised or not.
    void toggle_fullscreen();
    // The window changed its size, or went to or from the full screen, by its own switch or the
    // desktop's: all is drawn again, and the mouse follows a switch.
    void resized();
    // The window moved to another display, whose refresh may differ.
    void display_changed();
    // The renderer lost its textures (a device reset): make them anew.
    void recreate_textures();
    // The window's contents were lost (exposed): the next present draws all.
    void repaint_all() { repaint_all_ = true; }

  private:
    Window(const Settings& settings, SDL_Window* window, std::unique_ptr<Presenter> presenter);
    picture::PictureLayout layout();
    // The screen pixel the mouse points at over the picture; none when it is elsewhere.
    std::optional<platform::PointerPosition> mouse_on_picture(const picture::PictureLayout& layout);
    // Full screen by SDL's switch.
    bool fullscreen() const;
    // Full screen by SDL's switch or the desktop's.
    bool covers_display() const;
    platform::Nanoseconds refresh_period() const;

    picture::ScaleMode scale_mode_;
    SDL_Window* window_;
    std::unique_ptr<Presenter> presenter_;
    picture::ShownScreen screen_;
    hosts::ShownPointer pointer_;
    WindowCursor cursor_;
    platform::Nanoseconds frame_period_;
    // Where the game's pointer is, as far as the window knows: the machine's at the last present,
    // or where the mouse took it since.
    platform::PointerPosition game_pointer_{};
    // The window point of the mouse's last move.
    MouseFollow::Point mouse_at_{};
    MouseFollow follow_;
    picture::Size last_size_;
    // Whether the window covered its display at the last look.
    bool fullscreen_ = false;
    bool maximized_before_fullscreen_ = false;
    bool repaint_all_ = true;
};

}  // namespace plim::sdl
