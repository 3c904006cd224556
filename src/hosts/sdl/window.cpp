#include "hosts/sdl/window.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/frame.h"
#include "platform/palette.h"
#include "platform/vga.h"

namespace plim::sdl {
namespace {

using platform::kScreenHeight;
using platform::kScreenWidth;

constexpr char kTitle[] = "Zapt the Plim";
constexpr int kPointerSize = 16;
constexpr platform::Nanoseconds kDefaultRefreshPeriod = platform::kNanosecondsPerSecond / 60;

std::array<std::uint32_t, platform::kColours> argb_colours(const platform::Palette& palette) {
    std::array<std::uint32_t, platform::kColours> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const platform::Rgb8 rgb = platform::to_rgb8(palette[i]);
        colours[i] = 0xFF000000u | (std::uint32_t{rgb.red} << 16) |
                     (std::uint32_t{rgb.green} << 8) | std::uint32_t{rgb.blue};
    }
    return colours;
}

int default_window_factor(const Settings& settings) {
    if (settings.window_scale) {
        return *settings.window_scale;
    }
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        return 1;
    }
    return whole_factor_fitting({usable.w, usable.h});
}

}  // namespace

std::unique_ptr<Window> Window::open(const Settings& settings, std::string& error) {
    const int factor = default_window_factor(settings);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    SDL_Window* window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          kScreenWidth * factor, kScreenHeight * factor, flags);
    if (!window) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) {
        renderer = SDL_CreateRenderer(window, -1, 0);
    }
    if (!renderer) {
        error = SDL_GetError();
        SDL_DestroyWindow(window);
        return nullptr;
    }
    std::unique_ptr<Window> result(new Window(settings, window, renderer));
    if (!result->screen_) {
        error = SDL_GetError();
        return nullptr;
    }
    return result;
}

Window::Window(const Settings& settings, SDL_Window* window, SDL_Renderer* renderer)
    : scale_mode_(settings.scale_mode),
      window_(window),
      renderer_(renderer),
      colours_(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, 0xFF000000u) {
    SDL_SetWindowMinimumSize(window_, kScreenWidth / 4, kScreenHeight / 4);
    recreate_textures();
}

Window::~Window() {
    if (sharp_) {
        SDL_DestroyTexture(sharp_);
    }
    if (screen_) {
        SDL_DestroyTexture(screen_);
    }
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
}

void Window::recreate_textures() {
    if (sharp_) {
        SDL_DestroyTexture(sharp_);
        sharp_ = nullptr;
        sharp_factor_ = 0;
    }
    if (screen_) {
        SDL_DestroyTexture(screen_);
    }
    screen_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                kScreenWidth, kScreenHeight);
    if (screen_) {
        SDL_SetTextureScaleMode(screen_, SDL_ScaleModeNearest);
    }
}

PictureLayout Window::layout() const {
    Size window{};
    Size output{};
    SDL_GetWindowSize(window_, &window.width, &window.height);
    if (SDL_GetRendererOutputSize(renderer_, &output.width, &output.height) != 0) {
        output = window;
    }
    return PictureLayout(window, output, scale_mode_);
}

bool Window::shown() const {
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
}

void Window::toggle_fullscreen() {
    const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

platform::PointerPosition Window::pointer_at(int window_x, int window_y) {
    const PictureLayout current = layout();
    // The centre of the window point, which on a high-density display covers several pixels.
    const double x = window_x + 0.5;
    const double y = window_y + 0.5;
    const bool over = current.over_picture(x, y);
    if (over == cursor_shown_) {
        cursor_shown_ = !over;
        SDL_ShowCursor(cursor_shown_ ? SDL_ENABLE : SDL_DISABLE);
    }
    return current.screen_point(x, y);
}

platform::Nanoseconds Window::refresh_period() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) {
        return kDefaultRefreshPeriod;
    }
    return platform::kNanosecondsPerSecond / mode.refresh_rate;
}

void Window::upload(const FrameSnapshot& frame, bool frame_is_new,
                    platform::PointerPosition pointer) {
    const auto colours = argb_colours(frame.palette);
    if (frame_is_new) {
        std::transform(frame.pixels.begin(), frame.pixels.end(), colours_.begin(),
                       [&](std::uint8_t pixel) { return colours[pixel & 0x0F]; });
    }
    void* texels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(screen_, nullptr, &texels, &pitch) != 0) {
        return;
    }
    auto* bytes = static_cast<std::uint8_t*>(texels);
    for (int y = 0; y < kScreenHeight; ++y) {
        std::memcpy(bytes + static_cast<std::ptrdiff_t>(y) * pitch,
                    colours_.data() + static_cast<std::size_t>(y) * kScreenWidth,
                    kScreenWidth * sizeof(std::uint32_t));
    }
    if (frame.pointer_visible) {
        // The pointer composed over the colour numbers, as the screenshots compose it; only its
        // square changes.
        composed_ = frame.pixels;
        platform::compose_pointer(composed_, frame.pointer_shape, pointer);
        const int left = std::max(0, pointer.x - frame.pointer_shape.hot_spot_column);
        const int top = std::max(0, pointer.y - frame.pointer_shape.hot_spot_row);
        const int right =
            std::min(kScreenWidth, pointer.x - frame.pointer_shape.hot_spot_column + kPointerSize);
        const int bottom =
            std::min(kScreenHeight, pointer.y - frame.pointer_shape.hot_spot_row + kPointerSize);
        for (int y = top; y < bottom; ++y) {
            auto* row =
                reinterpret_cast<std::uint32_t*>(bytes + static_cast<std::ptrdiff_t>(y) * pitch);
            for (int x = left; x < right; ++x) {
                row[x] = colours[composed_[static_cast<std::size_t>(y) * kScreenWidth +
                                           static_cast<std::size_t>(x)] &
                                 0x0F];
            }
        }
    }
    SDL_UnlockTexture(screen_);
}

SDL_Texture* Window::sharp_texture(int factor) {
    if (sharp_ && sharp_factor_ == factor) {
        return sharp_;
    }
    if (sharp_) {
        SDL_DestroyTexture(sharp_);
    }
    sharp_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                               kScreenWidth * factor, kScreenHeight * factor);
    sharp_factor_ = sharp_ ? factor : 0;
    if (sharp_) {
        SDL_SetTextureScaleMode(sharp_, SDL_ScaleModeLinear);
    }
    return sharp_;
}

void Window::present(const FrameSnapshot& frame, bool frame_is_new,
                     platform::PointerPosition pointer) {
    if (!screen_) {
        return;
    }
    upload(frame, frame_is_new, pointer);
    const PictureLayout current = layout();
    const Rect picture = current.picture();
    const SDL_Rect destination{picture.x, picture.y, picture.width, picture.height};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_Texture* sharp = scale_mode_ == ScaleMode::Fit && !current.whole_scale() &&
                                 SDL_RenderTargetSupported(renderer_)
                             ? sharp_texture(current.sharp_factor())
                             : nullptr;
    if (sharp && SDL_SetRenderTarget(renderer_, sharp) == 0) {
        SDL_RenderCopy(renderer_, screen_, nullptr, nullptr);
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, sharp, nullptr, &destination);
    } else {
        SDL_RenderCopy(renderer_, screen_, nullptr, &destination);
    }
    SDL_RenderPresent(renderer_);
}

}  // namespace plim::sdl
