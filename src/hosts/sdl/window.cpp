/*
 * Opens the SDL window and keeps picture, pointer and mouse in step with it. Mouse moves and
 * resizes update game_pointer_, mouse_at_ and repaint_all_ between presents; present then takes
 * the machine's own pointer position, settles whether the desktop cursor or the composed picture
 * carries the pointer, and calls the presenter if something changed or a repaint is due. The
 * layout is worked out afresh from the current sizes whenever it is needed, so no stored copy can
 * go stale after a resize.
 */
#include "hosts/sdl/window.h"

#include <iostream>

#include "hosts/realtime/title.h"
#include "hosts/sdl/presenter_choice.h"
#include "hosts/sdl/window_size.h"

namespace plim::sdl {
namespace {

using platform::kScreenHeight;
using platform::kScreenWidth;

constexpr platform::Nanoseconds kDefaultRefreshPeriod = platform::kNanosecondsPerSecond / 60;

// The window's factor for the desktop that `window` is on (the first before there is a window),
// its frame counted once the window manager has said how large it is.
WindowFactor window_factor_on_desktop(const Settings& settings, SDL_Window* window) {
    const int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
    SDL_Rect usable{};
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) {
        return window_factor(settings.window_scale, std::nullopt, {});
    }
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    // Without a window, or when the borders cannot be read, the frame counts as zero. Borders of 1
    // left, 1 right, 30 top and 1 bottom make a frame of 2 by 31.
    if (!window || SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) {
        top = left = bottom = right = 0;
    }
    return window_factor(settings.window_scale, picture::Size{usable.w, usable.h},
                         {left + right, top + bottom});
}

}  // namespace

std::unique_ptr<Window> Window::open(const Settings& settings, std::string& error) {
    // This first factor is chosen with no frame counted; the window stays hidden until it is
    // built, and the factor is worked out again once the frame is known.
    const int factor = window_factor_on_desktop(settings, nullptr).factor;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if (settings.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    PresentedWindow opened = open_presented_window(realtime::kGameName, kScreenWidth * factor,
                                                   kScreenHeight * factor, flags, error);
    if (!opened.presenter) {
        return nullptr;
    }
    SDL_Window* window = opened.window;
    std::unique_ptr<Window> result(new Window(settings, window, std::move(opened.presenter)));
    SDL_ShowWindow(window);
    // Shown, the window has its frame, which must fit too; SDL learns its size from the events
    // that came with the showing.
    SDL_PumpEvents();
    const WindowFactor framed = window_factor_on_desktop(settings, window);
    if (framed.factor != factor) {
        SDL_SetWindowSize(window, kScreenWidth * framed.factor, kScreenHeight * framed.factor);
    }
    if (framed.notice) {
        std::cerr << "plim: " << *framed.notice << "\n";
    }
    return result;
}

// The refresh period and the full-screen state are read through window_, so window_ must stay
// declared before those members.
Window::Window(const Settings& settings, SDL_Window* window, std::unique_ptr<Presenter> presenter)
    : scale_mode_(settings.player.scale),
      window_(window),
      presenter_(std::move(presenter)),
      frame_period_(refresh_period()),
      fullscreen_(covers_display()) {
    SDL_SetWindowMinimumSize(window_, kScreenWidth / 4, kScreenHeight / 4);
    SDL_GetWindowSize(window_, &last_size_.width, &last_size_.height);
}

Window::~Window() {
    // The presenter draws on this window, so it goes first; left to the members' own destruction,
    // it would outlive the window.
    presenter_.reset();
    SDL_DestroyWindow(window_);
}

void Window::recreate_textures() {
    presenter_->recreate();
    repaint_all_ = true;
}

picture::PictureLayout Window::layout() {
    picture::Size window{};
    SDL_GetWindowSize(window_, &window.width, &window.height);
    picture::Size output = presenter_->output_size();
    // An output size that is empty would leave no room for a layout, so the window's size stands
    // in, as if one window point were one pixel.
    if (output.width <= 0 || output.height <= 0) {
        output = window;
    }
    return picture::PictureLayout(window, output, scale_mode_);
}

bool Window::shown() const {
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
}

bool Window::fullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool Window::covers_display() const {
    if (fullscreen()) {
        return true;
    }
    // The desktop's own switch, of which SDL hears nothing: the window covers its display.
    SDL_Rect display{};
    const int index = SDL_GetWindowDisplayIndex(window_);
    if (index < 0 || SDL_GetDisplayBounds(index, &display) != 0) {
        return false;
    }
    SDL_Rect window{};
    SDL_GetWindowPosition(window_, &window.x, &window.y);
    SDL_GetWindowSize(window_, &window.w, &window.h);
    // Position and size must match exactly: a maximised window that leaves room for a desktop
    // panel does not count.
    return window.x == display.x && window.y == display.y && window.w == display.w &&
           window.h == display.h;
}

void Window::show_title(std::string_view title) {
    SDL_SetWindowTitle(window_, std::string(title).c_str());
}

void Window::toggle_fullscreen() {
    if (fullscreen()) {
        SDL_SetWindowFullscreen(window_, 0);
        // The desktop forgets a maximised window's state in full screen.
        if (maximized_before_fullscreen_) {
            SDL_MaximizeWindow(window_);
        }
    } else {
        // Read before the switch, since the flag may be gone by the time the window comes back.
        maximized_before_fullscreen_ = (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) != 0;
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    // SDL waits a little for the desktop to make the switch: the window may have its new size.
    resized();
}

// May run twice for one switch, from toggle_fullscreen and again for the resize event. The second
// run finds fullscreen_ and last_size_ already up to date, so it asks for a repaint but does not
// warp the mouse again.
void Window::resized() {
    repaint_all_ = true;
    const bool switched = covers_display() != fullscreen_;
    if (switched) {
        fullscreen_ = !fullscreen_;
        follow_.switched(mouse_at_);
    }
    picture::Size size{};
    SDL_GetWindowSize(window_, &size.width, &size.height);
    if (follow_.following() && (switched || size != last_size_)) {
        // The layout is taken after the switch, so the unchanged game pointer lands on its new
        // window point.
        const auto [x, y] = layout().window_point(game_pointer_);
        const MouseFollow::Point to{static_cast<int>(x), static_cast<int>(y)};
        // Recorded before the warp, so that follow_ knows the point by the time SDL reports the
        // motion.
        follow_.warped(to);
        SDL_WarpMouseInWindow(window_, to[0], to[1]);
    }
    last_size_ = size;
}

void Window::display_changed() {
    frame_period_ = refresh_period();
    repaint_all_ = true;
}

std::optional<platform::PointerPosition> Window::pointer_moved(int window_x, int window_y) {
    const MouseFollow::Point at{window_x, window_y};
    const MouseFollow::Move move = follow_.moved(at);
    // A repeated move changes nothing here, not even mouse_at_. A move that is neither repeated
    // nor the player's updates mouse_at_ but returns the game pointer as it was, so the warp's
    // rounding to whole points cannot shift it.
    if (move == MouseFollow::Move::Repeated) {
        return std::nullopt;
    }
    mouse_at_ = at;
    if (move == MouseFollow::Move::Player) {
        // The centre of the window point, which on a high-density display covers several pixels.
        game_pointer_ = layout().screen_point(window_x + 0.5, window_y + 0.5);
    }
    return game_pointer_;
}

platform::Nanoseconds Window::refresh_period() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    // SDL gives a refresh rate of 0 when it is unknown, which must not reach the division. A rate
    // of 50 gives a period of 20 ms.
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) {
        return kDefaultRefreshPeriod;
    }
    return platform::kNanosecondsPerSecond / mode.refresh_rate;
}

std::optional<platform::PointerPosition> Window::mouse_on_picture(
    const picture::PictureLayout& layout) {
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    // SDL keeps the last mouse position after the mouse leaves the window, so the point counts
    // only while this window has the mouse focus.
    if (SDL_GetMouseFocus() != window_ || !layout.on_picture(x + 0.5, y + 0.5)) {
        return std::nullopt;
    }
    return layout.screen_point(x + 0.5, y + 0.5);
}

bool Window::present(const platform::Machine& machine) {
    const platform::MouseDriver& mouse = machine.mouse;
    // The machine has the last word: this replaces whatever pointer_moved stored since the last
    // present.
    game_pointer_ = mouse.position();
    const picture::PictureLayout now = layout();
    // Settled before the screen update, so that a pointer carried by the cursor is left out of the
    // composed picture and never appears twice. The cursor can therefore change even when this
    // method returns false.
    const bool as_cursor = cursor_.show(
        picture::pointer_as_cursor(pointer_, mouse, machine.vga.palette(), mouse_on_picture(now)),
        now.scale());
    screen_.show_pointer(as_cursor ? hosts::no_pointer() : pointer_);
    const picture::ScreenChange change =
        screen_.update(machine.vga, mouse.shape(), mouse.visible(), mouse.position());
    // A pending repaint goes on without any change; the presenter then draws the whole screen,
    // whatever areas `change` holds.
    if (change.none() && !repaint_all_) {
        return false;
    }
    const bool drawn = presenter_->show(screen_, change, now, repaint_all_);
    // What could not be drawn is drawn whole at the next present.
    repaint_all_ = !drawn;
    return drawn;
}

}  // namespace plim::sdl
