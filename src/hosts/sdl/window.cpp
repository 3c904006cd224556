#include "hosts/sdl/window.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <string_view>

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

std::array<std::uint32_t, platform::kColours> texel_colours(const platform::Palette& palette) {
    std::array<std::uint32_t, platform::kColours> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const platform::Rgb8 rgb = platform::to_rgb8(palette[i]);
        colours[i] = (std::uint32_t{rgb.red} << 16) | (std::uint32_t{rgb.green} << 8) |
                     std::uint32_t{rgb.blue};
    }
    return colours;
}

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
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if (settings.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    const auto create_window = [&] {
        return SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                kScreenWidth * factor, kScreenHeight * factor, flags);
    };
    SDL_Window* window = create_window();
    if (!window) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_Renderer* renderer = nullptr;
    if (!has_graphics_processor() && !SDL_GetHint(SDL_HINT_RENDER_DRIVER)) {
        // OpenGL could only rasterise on the processor: SDL's own renderer it is, without trying
        // OpenGL first, which would keep its rasteriser mapped (some 60 MB) for the whole run.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    } else {
        renderer =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    }
    if (renderer && rasterises_on_the_processor(renderer) && !SDL_GetHint(SDL_HINT_RENDER_DRIVER)) {
        // Without a graphics processor SDL's own renderer scales the picture at a fraction of the
        // cost; the window is made anew, as OpenGL has claimed it.
        SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(window);
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        window = create_window();
        if (!window) {
            error = SDL_GetError();
            return nullptr;
        }
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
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
    SDL_ShowWindow(window);
    return result;
}

Window::Window(const Settings& settings, SDL_Window* window, SDL_Renderer* renderer)
    : scale_mode_(settings.scale_mode),
      window_(window),
      renderer_(renderer),
      colours_(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, 0u) {
    SDL_SetWindowMinimumSize(window_, kScreenWidth / 4, kScreenHeight / 4);
    SDL_RendererInfo info{};
    draws_into_window_surface_ =
        SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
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
    texture_valid_ = false;
    repaint_all_ = true;
    screen_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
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
    repaint_all_ = true;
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

void Window::write_to_texture(Rect area, const std::uint32_t* colours,
                              const platform::Framebuffer* pixels) {
    if (area.width <= 0 || area.height <= 0) {
        return;
    }
    const SDL_Rect rect{area.x, area.y, area.width, area.height};
    void* texels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(screen_, &rect, &texels, &pitch) != 0) {
        return;
    }
    damage_.push_back(area);
    for (int row = 0; row < area.height; ++row) {
        auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(texels) +
                                                     static_cast<std::ptrdiff_t>(row) * pitch);
        const std::size_t first = static_cast<std::size_t>(area.y + row) * kScreenWidth +
                                  static_cast<std::size_t>(area.x);
        const auto count = static_cast<std::size_t>(area.width);
        if (pixels) {
            for (std::size_t i = 0; i < count; ++i) {
                out[i] = colours[(*pixels)[first + i] & 0x0F];
            }
        } else {
            std::memcpy(out, colours_.data() + first, count * sizeof(std::uint32_t));
        }
    }
    SDL_UnlockTexture(screen_);
}

void Window::upload(const platform::Framebuffer& pixels, const platform::Palette& palette,
                    const platform::PointerShape& shape, bool pointer_visible,
                    platform::PointerPosition pointer) {
    // Only what changed goes to the texture: the rows of a new frame that differ from the last,
    // and the pointer's square where it was and where it is now.
    const auto colours = texel_colours(palette);
    {
        const bool everything = !texture_valid_ || palette != shown_palette_;
        int first_changed = kScreenHeight;
        int last_changed = -1;
        for (int y = 0; y < kScreenHeight; ++y) {
            const auto start = static_cast<std::size_t>(y) * kScreenWidth;
            const std::uint8_t* row = pixels.data() + start;
            if (!everything && std::memcmp(row, shown_.data() + start, kScreenWidth) == 0) {
                continue;
            }
            std::memcpy(shown_.data() + start, row, kScreenWidth);
            std::memcpy(composed_.data() + start, row, kScreenWidth);
            std::transform(row, row + kScreenWidth,
                           colours_.begin() + static_cast<std::ptrdiff_t>(start),
                           [&](std::uint8_t pixel) { return colours[pixel & 0x0F]; });
            first_changed = std::min(first_changed, y);
            last_changed = y;
        }
        shown_palette_ = palette;
        texture_valid_ = true;
        if (last_changed >= first_changed) {
            write_to_texture({0, first_changed, kScreenWidth, last_changed - first_changed + 1},
                             nullptr, nullptr);
        }
    }
    for (int y = pointer_square_.y; y < pointer_square_.y + pointer_square_.height; ++y) {
        const auto first = static_cast<std::ptrdiff_t>(y) * kScreenWidth + pointer_square_.x;
        std::copy_n(shown_.begin() + first, pointer_square_.width, composed_.begin() + first);
    }
    write_to_texture(pointer_square_, nullptr, nullptr);
    pointer_square_ = {};
    if (pointer_visible) {
        // Composed over the colour numbers, as the screenshots compose it.
        platform::compose_pointer(composed_, shape, pointer);
        const int left = pointer.x - shape.hot_spot_column;
        const int top = pointer.y - shape.hot_spot_row;
        const int clipped_left = std::max(0, left);
        const int clipped_top = std::max(0, top);
        pointer_square_ = {clipped_left, clipped_top,
                           std::min(kScreenWidth, left + kPointerSize) - clipped_left,
                           std::min(kScreenHeight, top + kPointerSize) - clipped_top};
        write_to_texture(pointer_square_, colours.data(), &composed_);
    }
}

SDL_Texture* Window::sharp_texture(int factor) {
    if (sharp_ && sharp_factor_ == factor) {
        return sharp_;
    }
    if (sharp_) {
        SDL_DestroyTexture(sharp_);
    }
    sharp_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                               kScreenWidth * factor, kScreenHeight * factor);
    sharp_factor_ = sharp_ ? factor : 0;
    if (sharp_) {
        SDL_SetTextureScaleMode(sharp_, SDL_ScaleModeLinear);
    }
    return sharp_;
}

bool Window::damage_only(const PictureLayout& layout) const {
    return draws_into_window_surface_ && !repaint_all_ && layout.whole_scale();
}

void Window::present_damage(const PictureLayout& layout) {
    const Rect picture = layout.picture();
    const int factor = picture.width / kScreenWidth;
    std::vector<SDL_Rect> window_rects;
    for (const Rect& area : damage_) {
        const SDL_Rect source{area.x, area.y, area.width, area.height};
        const SDL_Rect target{picture.x + area.x * factor, picture.y + area.y * factor,
                              area.width * factor, area.height * factor};
        SDL_RenderCopy(renderer_, screen_, &source, &target);
        window_rects.push_back(target);
    }
    SDL_RenderFlush(renderer_);
    if (!window_rects.empty()) {
        SDL_UpdateWindowSurfaceRects(window_, window_rects.data(),
                                     static_cast<int>(window_rects.size()));
    }
}

bool Window::present(const platform::Framebuffer& pixels, const platform::Palette& palette,
                     const platform::PointerShape& shape, bool pointer_visible,
                     platform::PointerPosition pointer) {
    if (!screen_) {
        return false;
    }
    const bool same = texture_valid_ && !repaint_all_ && pixels == shown_ &&
                      palette == shown_palette_ && pointer_visible == shown_pointer_visible_ &&
                      (!pointer_visible || (shape == shown_shape_ && pointer == shown_pointer_));
    if (same) {
        return false;
    }
    shown_shape_ = shape;
    shown_pointer_visible_ = pointer_visible;
    shown_pointer_ = pointer;
    damage_.clear();
    upload(pixels, palette, shape, pointer_visible, pointer);
    const PictureLayout current = layout();
    if (damage_only(current)) {
        // A moved pointer redraws two small squares instead of the whole scaled picture.
        present_damage(current);
        return true;
    }
    repaint_all_ = false;
    const Rect picture = current.picture();
    const SDL_Rect destination{picture.x, picture.y, picture.width, picture.height};
    Size output{};
    SDL_GetRendererOutputSize(renderer_, &output.width, &output.height);
    if (picture != Rect{0, 0, output.width, output.height}) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);  // the bars
    }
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
    return true;
}

}  // namespace plim::sdl
