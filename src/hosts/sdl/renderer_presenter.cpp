/*
 * Draws the screen into the window through an SDL renderer, which the presenter owns together with
 * its textures. Each show first brings the screen-sized texture up to date, then draws the window
 * from scratch by one of three paths: the small texture, the enlarged one, or the screen texture
 * directly, which is also the fallback when neither of the others can be used. The screen texture
 * carries its contents from one show to the next, so after recreate it takes a show of everything
 * to fill it again.
 */
#include "hosts/sdl/renderer_presenter.h"

#include "hosts/sdl/palette_texels.h"

namespace plim::sdl {
namespace {

using platform::kScreenHeight;
using platform::kScreenWidth;

constexpr Uint32 kTexelFormat = SDL_PIXELFORMAT_RGB888;  // also the form the smoother writes
constexpr picture::Rect kWholeScreen{0, 0, kScreenWidth, kScreenHeight};

}  // namespace

std::unique_ptr<RendererPresenter> RendererPresenter::make(SDL_Renderer* renderer,
                                                           std::string& error) {
    // The constructor cannot return a failure, so its results are checked here. It has already
    // taken the renderer, so a failed make destroys that too; the error text is copied before this
    // clean-up.
    std::unique_ptr<RendererPresenter> presenter(new RendererPresenter(renderer));
    if (!presenter->texel_format_ || !presenter->screen_) {
        error = SDL_GetError();
        return nullptr;
    }
    return presenter;
}

RendererPresenter::RendererPresenter(SDL_Renderer* renderer)
    : renderer_(renderer), texel_format_(SDL_AllocFormat(kTexelFormat)) {
    recreate();
}

RendererPresenter::~RendererPresenter() {
    // Textures go first: destroying a renderer frees its textures, and their pointers would
    // dangle.
    destroy_textures();
    SDL_FreeFormat(texel_format_);
    SDL_DestroyRenderer(renderer_);
}

void RendererPresenter::destroy_textures() {
    if (sharp_) {
        SDL_DestroyTexture(sharp_);
        sharp_ = nullptr;
        sharp_factor_ = 0;
    }
    if (screen_) {
        SDL_DestroyTexture(screen_);
        screen_ = nullptr;
    }
    drop_small_texture();
}

SDL_Texture* RendererPresenter::small_texture(const picture::ShownScreen& screen,
                                              std::span<const picture::Rect> areas,
                                              const picture::PictureLayout& layout) {
    const picture::Rect picture = layout.picture();
    const picture::Size size{picture.width, picture.height};
    // The smoother exists whenever the small texture does, since both are made and dropped
    // together, so its size stands for the texture's.
    if (!small_ || smoother_->size() != size) {
        drop_small_texture();
        small_ = SDL_CreateTexture(renderer_, kTexelFormat, SDL_TEXTUREACCESS_STREAMING, size.width,
                                   size.height);
        if (!small_) {
            return nullptr;
        }
        smoother_.emplace(size);
        // A new texture holds nothing yet, so the changed areas alone would leave the rest
        // undefined.
        areas = std::span(&kWholeScreen, 1);
    }
    for (const picture::Rect& area : areas) {
        const picture::Rect out = layout.output_area(area);
        // From window coordinates to the texture's own: with the picture at x = 40, an output area
        // at x = 100 starts at column 60.
        const picture::Rect part{out.x - picture.x, out.y - picture.y, out.width, out.height};
        smoothed_.resize(static_cast<std::size_t>(part.width) * part.height);
        smoother_->smooth(screen.picture(), screen.palette(), part, smoothed_);
        const SDL_Rect rect{part.x, part.y, part.width, part.height};
        // The rows are packed without padding, four bytes a pixel, so the pitch follows the part's
        // width, not the texture's.
        SDL_UpdateTexture(small_, &rect, smoothed_.data(), part.width * 4);
    }
    return small_;
}

void RendererPresenter::drop_small_texture() {
    if (small_) {
        SDL_DestroyTexture(small_);
        small_ = nullptr;
    }
    smoother_.reset();
}

void RendererPresenter::recreate() {
    destroy_textures();
    screen_ = SDL_CreateTexture(renderer_, kTexelFormat, SDL_TEXTUREACCESS_STREAMING, kScreenWidth,
                                kScreenHeight);
    if (screen_) {
        SDL_SetTextureScaleMode(screen_, SDL_ScaleModeNearest);
    }
}

picture::Size RendererPresenter::output_size() {
    picture::Size output{};
    SDL_GetRendererOutputSize(renderer_, &output.width, &output.height);
    return output;
}

void RendererPresenter::write(const picture::ShownScreen& screen, const picture::Texels& texels,
                              picture::Rect area) {
    const SDL_Rect rect{area.x, area.y, area.width, area.height};
    void* pixels = nullptr;
    int pitch = 0;
    // The locked pointer is at the area's top left corner, and the old pixels cannot be relied on,
    // so the whole area is written.
    if (SDL_LockTexture(screen_, &rect, &pixels, &pitch) != 0) {
        return;
    }
    picture::scale_area(screen.picture(), texels, area, 1,
                        {static_cast<std::uint8_t*>(pixels), pitch, texel_format_->BytesPerPixel});
    SDL_UnlockTexture(screen_);
}

SDL_Texture* RendererPresenter::sharp_texture(int factor) {
    if (sharp_ && sharp_factor_ == factor) {
        return sharp_;
    }
    if (sharp_) {
        SDL_DestroyTexture(sharp_);
    }
    // A render target, because the renderer itself draws the enlargement; factor 3 gives 1920 x
    // 1440.
    sharp_ = SDL_CreateTexture(renderer_, kTexelFormat, SDL_TEXTUREACCESS_TARGET,
                               kScreenWidth * factor, kScreenHeight * factor);
    sharp_factor_ = sharp_ ? factor : 0;
    if (sharp_) {
        SDL_SetTextureScaleMode(sharp_, SDL_ScaleModeLinear);
    }
    return sharp_;
}

bool RendererPresenter::show(const picture::ShownScreen& screen,
                             const picture::ScreenChange& change,
                             const picture::PictureLayout& layout, bool everything) {
    if (!screen_) {
        return false;
    }
    // The texture keeps what was written; the window is drawn whole each time.
    const picture::Texels texels = palette_texels(screen.palette(), texel_format_);
    const std::span<const picture::Rect> areas =
        everything || change.everything ? std::span(&kWholeScreen, 1) : std::span(change.areas);
    // Done even when the small texture will be shown, so the screen texture is current once the
    // window grows again.
    for (const picture::Rect& area : areas) {
        write(screen, texels, area);
    }
    const picture::Rect picture = layout.picture();
    const SDL_Rect destination{picture.x, picture.y, picture.width, picture.height};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);  // the bars
    // One short side is enough: 700 x 400 counts as smaller.
    const bool smaller = picture.width < kScreenWidth || picture.height < kScreenHeight;
    if (!smaller) {
        // Not kept up to date meanwhile.
        drop_small_texture();
    }
    SDL_Texture* small = smaller ? small_texture(screen, areas, layout) : nullptr;
    SDL_Texture* sharp = !smaller && !layout.whole_scale() && SDL_RenderTargetSupported(renderer_)
                             ? sharp_texture(layout.sharp_factor())
                             : nullptr;
    if (small) {
        SDL_RenderCopy(renderer_, small, nullptr, &destination);
    } else if (sharp && SDL_SetRenderTarget(renderer_, sharp) == 0) {
        SDL_RenderCopy(renderer_, screen_, nullptr, nullptr);
        // Back to the window before the last copy, which would otherwise draw the texture into
        // itself.
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, sharp, nullptr, &destination);
    } else {
        SDL_RenderCopy(renderer_, screen_, nullptr, &destination);
    }
    SDL_RenderPresent(renderer_);
    return true;
}

}  // namespace plim::sdl
