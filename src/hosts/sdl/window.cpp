#include "hosts/sdl/window.h"

#include <filesystem>
#include <iostream>
#include <string_view>

#include "hosts/realtime/title.h"
#include "hosts/sdl/renderer_presenter.h"
#include "hosts/sdl/surface_presenter.h"
#include "hosts/sdl/window_size.h"
#include "hosts/sdl/x_shm_surface.h"

namespace plim::sdl {
namespace {

using platform::kScreenHeight;
using platform::kScreenWidth;

constexpr platform::Nanoseconds kDefaultRefreshPeriod = platform::kNanosecondsPerSecond / 60;

// Whether the renderer draws through OpenGL rasterised on the processor (no graphics processor).
bool rasterises_on_the_processor(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 ||
        std::string_view(info.name).rfind("opengl", 0) != 0) {
        return false;
    }
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get_string ? get_string(kGlRenderer) : nullptr;
    if (!name) {
        return false;
    }
    const std::string_view text(reinterpret_cast<const char*>(name));
    for (const std::string_view rasteriser :
         {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"}) {
        if (text.find(rasteriser) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

// Whether the machine shows a graphics processor that OpenGL could use: a device of the direct
// rendering manager, or of NVIDIA's driver.
bool has_graphics_processor() {
#ifdef __linux__
    std::error_code error;
    const bool rendering_devices =
        std::filesystem::exists("/dev/dri", error) && !std::filesystem::is_empty("/dev/dri", error);
    return rendering_devices || std::filesystem::exists("/dev/nvidia0", error);
#else
    return true;
#endif
}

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
    if (!window || SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) {
        top = left = bottom = right = 0;
    }
    return window_factor(settings.window_scale, picture::Size{usable.w, usable.h},
                         {left + right, top + bottom});
}

// SDL's renderer on a graphics processor, or the one SDL_RENDER_DRIVER names; nothing when
// there is neither, and the window must then be made anew if OpenGL may have claimed it.
SDL_Renderer* graphics_renderer(SDL_Window* window, bool& window_claimed) {
    const bool driver_named = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
    window_claimed = false;
    if (!driver_named && !has_graphics_processor()) {
        return nullptr;
    }
    window_claimed = true;
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer && !driver_named && rasterises_on_the_processor(renderer)) {
        // The processor enlarges the picture into the window's surface at a fraction of the cost.
        SDL_DestroyRenderer(renderer);
        return nullptr;
    }
    return renderer;
}

}  // namespace

std::unique_ptr<Window> Window::open(const Settings& settings, std::string& error) {
    const int factor = window_factor_on_desktop(settings, nullptr).factor;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if (settings.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    const auto create_window = [&] {
        return SDL_CreateWindow(realtime::kGameName, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                kScreenWidth * factor, kScreenHeight * factor, flags);
    };
    SDL_Window* window = create_window();
    if (!window) {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<Presenter> presenter;
    bool window_claimed = false;
    if (SDL_Renderer* renderer = graphics_renderer(window, window_claimed)) {
        presenter = RendererPresenter::make(renderer, error);
    } else {
        if (window_claimed) {
            SDL_DestroyWindow(window);
            window = create_window();
            if (!window) {
                error = SDL_GetError();
                return nullptr;
            }
        }
        // The window's own surface, never one that SDL would make through OpenGL.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (auto shared = XShmSurface::make(window)) {
            presenter = std::make_unique<SurfacePresenter>(std::move(shared));
        } else if (SDL_GetWindowSurface(window)) {
            presenter =
                std::make_unique<SurfacePresenter>(std::make_unique<SdlWindowSurface>(window));
        } else if (SDL_Renderer* any = SDL_CreateRenderer(window, -1, 0)) {
            // A video driver without window surfaces of its own.
            presenter = RendererPresenter::make(any, error);
        } else {
            error = SDL_GetError();
        }
    }
    if (!presenter) {
        SDL_DestroyWindow(window);
        return nullptr;
    }
    std::unique_ptr<Window> result(new Window(settings, window, std::move(presenter)));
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

Window::Window(const Settings& settings, SDL_Window* window, std::unique_ptr<Presenter> presenter)
    : scale_mode_(settings.player.scale), window_(window), presenter_(std::move(presenter)) {
    SDL_SetWindowMinimumSize(window_, kScreenWidth / 4, kScreenHeight / 4);
}

Window::~Window() {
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
    if (output.width <= 0 || output.height <= 0) {
        output = window;
    }
    return picture::PictureLayout(window, output, scale_mode_);
}

bool Window::shown() const {
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
}

void Window::toggle_fullscreen() {
    const Uint32 flags = SDL_GetWindowFlags(window_);
    if ((flags & SDL_WINDOW_FULLSCREEN) != 0) {
        SDL_SetWindowFullscreen(window_, 0);
        // The desktop forgets a maximised window's state in full screen.
        if (maximized_before_fullscreen_) {
            SDL_MaximizeWindow(window_);
        }
    } else {
        maximized_before_fullscreen_ = (flags & SDL_WINDOW_MAXIMIZED) != 0;
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    repaint_all_ = true;
}

platform::PointerPosition Window::pointer_at(int window_x, int window_y) {
    return pointer_at(layout(), window_x, window_y);
}

platform::PointerPosition Window::pointer_at(const picture::PictureLayout& layout, int window_x,
                                             int window_y) {
    // The centre of the window point, which on a high-density display covers several pixels.
    return layout.screen_point(window_x + 0.5, window_y + 0.5);
}

platform::Nanoseconds Window::refresh_period() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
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
    if (SDL_GetMouseFocus() != window_ || !layout.on_picture(x + 0.5, y + 0.5)) {
        return std::nullopt;
    }
    return pointer_at(layout, x, y);
}

bool Window::present(const platform::Vga& vga, const platform::MouseDriver& mouse) {
    const picture::PictureLayout now = layout();
    const bool as_cursor = cursor_.show(
        picture::pointer_as_cursor(pointer_, mouse, vga.palette(), mouse_on_picture(now)),
        now.scale());
    screen_.show_pointer(as_cursor ? hosts::no_pointer() : pointer_);
    const picture::ScreenChange change =
        screen_.update(vga, mouse.shape(), mouse.visible(), mouse.position());
    if (change.none() && !repaint_all_) {
        return false;
    }
    const bool drawn = presenter_->show(screen_, change, now, repaint_all_);
    // What could not be drawn is drawn whole at the next present.
    repaint_all_ = !drawn;
    return drawn;
}

}  // namespace plim::sdl
