/*
 * Turns a pointer picture into an SDL colour cursor and decides whether the desktop's cursor
 * shows.
 */
#include "hosts/sdl/window_cursor.h"

namespace plim::sdl {

namespace {

SDL_Cursor* make_cursor(const picture::PointerImage& image, double scale) {
    picture::ScaledPointer scaled = picture::scaled_pointer(image, scale);
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(scaled.argb.data(), scaled.side, scaled.side, 32,
                                           scaled.side * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        return nullptr;
    }
    // SDL's surface borrows the pixels in `scaled`, so `scaled` has to outlive the surface; both
    // end here, and the caller owns the cursor.
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, scaled.hot_x, scaled.hot_y);
    SDL_FreeSurface(surface);
    return cursor;
}

}  // namespace

WindowCursor::WindowCursor() {
    SDL_ShowCursor(SDL_DISABLE);
}

bool WindowCursor::show(const std::optional<picture::PointerImage>& image, double scale) {
    // A failed attempt is remembered with an empty cursor, so the same picture at the same scale
    // is not tried again at every call.
    if (image && (!made_ || made_->image != *image || made_->scale != scale)) {
        std::unique_ptr<SDL_Cursor, FreeCursor> cursor(make_cursor(*image, scale));
        if (cursor) {
            SDL_SetCursor(cursor.get());
        }
        // The cursor it replaces goes once it no longer shows.
        made_ = Made{*image, scale, std::move(cursor)};
    }
    // With an image given, `made_` was filled above or already matched, so it can be dereferenced.
    const bool show = image && made_->cursor;
    if (show != showing_) {
        showing_ = show;
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    }
    return show;
}

}  // namespace plim::sdl
