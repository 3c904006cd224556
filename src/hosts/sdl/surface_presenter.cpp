/*
 * Turns a shown screen into pixels of the window's surface and then sends the touched rectangles.
 * A call to show fetches the surface, decides between the changed areas and the whole screen,
 * draws by plain enlargement or through the smoother, and sends last. The surface and size of the
 * previous call are kept, because partial drawing relies on the earlier picture still standing
 * there. The smoother and the two buffers also live on between calls, so steady frames can reuse
 * their memory.
 */
#include "hosts/sdl/surface_presenter.h"

#include "hosts/sdl/palette_texels.h"

namespace plim::sdl {
namespace {

using platform::kScreenHeight;
using platform::kScreenWidth;

constexpr picture::Rect kWholeScreen{0, 0, kScreenWidth, kScreenHeight};
constexpr Uint32 kSmoothedFormat = SDL_PIXELFORMAT_RGB888;  // the form the smoother writes

SDL_Rect sdl_rect(picture::Rect rect) {
    return {rect.x, rect.y, rect.width, rect.height};
}

// Enlarges `areas` of the screen by `factor` into `surface`, the screen's corner at `origin_x`,
// `origin_y`.
void enlarge(const picture::ShownScreen& screen, const picture::Texels& texels,
             std::span<const picture::Rect> areas, int factor, SDL_Surface& surface, int origin_x,
             int origin_y) {
    // Surfaces that need locking have valid pixels only between lock and unlock, so the address
    // below is worked out after this.
    if (SDL_MUSTLOCK(&surface) && SDL_LockSurface(&surface) != 0) {
        return;
    }
    const int bytes_per_pixel = surface.format->BytesPerPixel;
    for (const picture::Rect& area : areas) {
        // Rows are stepped by pitch, which may exceed the visible width. With origin_x 10, area.x
        // 5, factor 3 and 4 bytes per pixel, the area starts 25 pixels, or 100 bytes, into its
        // row.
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
    // show never gets past a null surface, so null matches none and the next show draws
    // everything.
    drawn_ = nullptr;
}

bool SurfacePresenter::smooth_into(const picture::ShownScreen& screen,
                                   std::span<const picture::Rect> areas,
                                   const picture::PictureLayout& layout, SDL_Surface& surface) {
    const picture::Rect picture = layout.picture();
    if (SDL_MUSTLOCK(&surface) && SDL_LockSurface(&surface) != 0) {
        return false;
    }
    bool converted = true;
    for (const picture::Rect& area : areas) {
        const picture::Rect out = layout.output_area(area);
        smoothed_.resize(static_cast<std::size_t>(out.width) * out.height);
        // The smoother counts from the picture's corner, the surface from its own: with the
        // picture at x 40, an area at x 100 is asked for at 60.
        smoother_->smooth(screen.picture(), screen.palette(),
                          {out.x - picture.x, out.y - picture.y, out.width, out.height}, smoothed_);
        auto* first = static_cast<std::uint8_t*>(surface.pixels) +
                      static_cast<std::ptrdiff_t>(out.y) * surface.pitch +
                      static_cast<std::ptrdiff_t>(out.x) * surface.format->BytesPerPixel;
        // The conversion stands before `&& converted` so that one failed area does not keep the
        // later ones from being drawn.
        converted =
            SDL_ConvertPixels(out.width, out.height, kSmoothedFormat, smoothed_.data(),
                              out.width * 4, surface.format->format, first, surface.pitch) == 0 &&
            converted;
    }
    if (SDL_MUSTLOCK(&surface)) {
        SDL_UnlockSurface(&surface);
    }
    return converted;
}

bool SurfacePresenter::show(const picture::ShownScreen& screen, const picture::ScreenChange& change,
                            const picture::PictureLayout& layout, bool everything) {
    SDL_Surface* surface = surface_->surface();
    if (!surface) {
        return false;
    }
    const picture::Size size{surface->w, surface->h};
    // Compared before the two members are overwritten. They are set even if drawing then fails, so
    // after a false result the caller must pass `everything`, as Window::present does through
    // repaint_all_.
    bool all = everything || change.everything || surface != drawn_ || size != drawn_size_;
    drawn_ = surface;
    drawn_size_ = size;
    const picture::Rect picture = layout.picture();
    if (layout.whole_scale()) {
        const picture::Texels texels = palette_texels(screen.palette(), surface->format);
        enlarge(screen, texels, all ? std::span(&kWholeScreen, 1) : std::span(change.areas),
                picture.width / kScreenWidth, *surface, picture.x, picture.y);
    } else {
        const picture::Size picture_size{picture.width, picture.height};
        // A smoother serves one picture size; a new one starts with the whole screen, not just the
        // changed areas.
        if (!smoother_ || smoother_->size() != picture_size) {
            smoother_.emplace(picture_size);
            all = true;
        }
        if (!smooth_into(screen, all ? std::span(&kWholeScreen, 1) : std::span(change.areas),
                         layout, *surface)) {
            return false;
        }
    }
    sent_.clear();
    // The bars are painted only with a whole draw; partial draws leave them untouched and send
    // just the picture's areas.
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
