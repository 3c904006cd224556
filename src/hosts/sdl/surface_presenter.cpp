#include "hosts/sdl/surface_presenter.h"

#include "hosts/picture/picture_shrinker.h"
#include "hosts/sdl/palette_texels.h"

namespace plim::sdl {
namespace {

using platform::kScreenHeight;
using platform::kScreenWidth;

constexpr picture::Rect kWholeScreen{0, 0, kScreenWidth, kScreenHeight};
constexpr Uint32 kSmallFormat = SDL_PIXELFORMAT_RGB888;  // the form shrink_screen writes

SDL_Rect sdl_rect(picture::Rect rect) {
    return {rect.x, rect.y, rect.width, rect.height};
}

// Enlarges `areas` of the screen by `factor` into `surface`, the screen's corner at `origin_x`,
// `origin_y`.
void enlarge(const picture::ShownScreen& screen, const picture::Texels& texels,
             std::span<const picture::Rect> areas, int factor, SDL_Surface& surface, int origin_x,
             int origin_y) {
    if (SDL_MUSTLOCK(&surface) && SDL_LockSurface(&surface) != 0) {
        return;
    }
    const int bytes_per_pixel = surface.format->BytesPerPixel;
    for (const picture::Rect& area : areas) {
        auto* first = static_cast<std::uint8_t*>(surface.pixels) +
                      static_cast<std::ptrdiff_t>(origin_y + area.y * factor) * surface.pitch +
                      static_cast<std::ptrdiff_t>(origin_x + area.x * factor) * bytes_per_pixel;
        picture::scale_area(screen.picture(), texels, area, factor,
                            {first, surface.pitch, bytes_per_pixel});
    }
    if (SDL_MUSTLOCK(&surface)) {
        SDL_UnlockSurface(&surface);
    }
}

}  // namespace

picture::Size SurfacePresenter::output_size() {
    return surface_->size();
}

void SurfacePresenter::recreate() {
    drawn_ = nullptr;
    sharp_.reset();
    sharp_factor_ = 0;
}

bool SurfacePresenter::keep_sharp(const SDL_Surface& surface, int factor) {
    if (sharp_ && sharp_factor_ == factor && sharp_->format->format == surface.format->format) {
        return true;
    }
    sharp_.reset(SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth * factor, kScreenHeight * factor,
                                                surface.format->BitsPerPixel,
                                                surface.format->format));
    sharp_factor_ = sharp_ ? factor : 0;
    return false;
}

bool SurfacePresenter::shrink_into(const picture::ShownScreen& screen, SDL_Surface& surface,
                                   picture::Rect picture) {
    small_.resize(static_cast<std::size_t>(picture.width) * picture.height);
    picture::shrink_screen(screen.picture(), screen.palette(), {picture.width, picture.height},
                           small_);
    if (SDL_MUSTLOCK(&surface) && SDL_LockSurface(&surface) != 0) {
        return false;
    }
    auto* first = static_cast<std::uint8_t*>(surface.pixels) +
                  static_cast<std::ptrdiff_t>(picture.y) * surface.pitch +
                  static_cast<std::ptrdiff_t>(picture.x) * surface.format->BytesPerPixel;
    const int converted =
        SDL_ConvertPixels(picture.width, picture.height, kSmallFormat, small_.data(),
                          picture.width * 4, surface.format->format, first, surface.pitch);
    if (SDL_MUSTLOCK(&surface)) {
        SDL_UnlockSurface(&surface);
    }
    return converted == 0;
}

bool SurfacePresenter::show(const picture::ShownScreen& screen, const picture::ScreenChange& change,
                            const picture::PictureLayout& layout, bool everything) {
    SDL_Surface* surface = surface_->surface();
    if (!surface) {
        return false;
    }
    const picture::Size size{surface->w, surface->h};
    bool all = everything || change.everything || surface != drawn_ || size != drawn_size_;
    drawn_ = surface;
    drawn_size_ = size;
    const picture::Texels texels = palette_texels(screen.palette(), surface->format);
    const picture::Rect picture = layout.picture();
    if (picture.width < kScreenWidth || picture.height < kScreenHeight) {
        if (!shrink_into(screen, *surface, picture)) {
            return false;
        }
    } else if (layout.whole_scale()) {
        enlarge(screen, texels, all ? std::span(&kWholeScreen, 1) : std::span(change.areas),
                picture.width / kScreenWidth, *surface, picture.x, picture.y);
    } else {
        all = !keep_sharp(*surface, layout.sharp_factor()) || all;
        if (!sharp_) {
            return false;
        }
        enlarge(screen, texels, all ? std::span(&kWholeScreen, 1) : std::span(change.areas),
                sharp_factor_, *sharp_, 0, 0);
        // Smoothed as a whole: a part alone would be sampled at other places.
        SDL_Rect target = sdl_rect(picture);
        const int stretched = surface->format->BytesPerPixel == 4
                                  ? SDL_SoftStretchLinear(sharp_.get(), nullptr, surface, &target)
                                  : SDL_SoftStretch(sharp_.get(), nullptr, surface, &target);
        if (stretched != 0) {
            return false;
        }
    }
    sent_.clear();
    if (all) {
        for (const picture::Rect& bar : layout.bars()) {
            const SDL_Rect rect = sdl_rect(bar);
            SDL_FillRect(surface, &rect, SDL_MapRGB(surface->format, 0, 0, 0));
        }
        sent_.push_back({0, 0, size.width, size.height});
    } else {
        for (const picture::Rect& area : change.areas) {
            sent_.push_back(sdl_rect(layout.output_area(area)));
        }
    }
    return surface_->send(sent_);
}

}  // namespace plim::sdl
