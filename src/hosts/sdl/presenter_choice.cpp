#include "hosts/sdl/presenter_choice.h"

#include <filesystem>
#include <string_view>

#include "hosts/sdl/renderer_presenter.h"
#include "hosts/sdl/surface_presenter.h"
#include "hosts/sdl/x_shm_surface.h"

namespace plim::sdl {
namespace {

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

PresentedWindow open_presented_window(const char* title, int width, int height, Uint32 flags,
                                      std::string& error) {
    const auto create_window = [&] {
        return SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                height, flags);
    };
    SDL_Window* window = create_window();
    if (!window) {
        error = SDL_GetError();
        return {};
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
                return {};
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
        return {};
    }
    return {window, std::move(presenter)};
}

}  // namespace plim::sdl
