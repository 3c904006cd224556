/*
 * Turns the machine's state into canvas draws, one frame for each call of present(). A frame first
 * settles whether the pointer is the mouse's cursor or part of the composed picture, then asks the
 * shown screen what changed and sends those areas to the page through the RGBA buffer. The cursor
 * last sent is remembered between frames.
 */
#include "hosts/web/page_display.h"

#include "hosts/web/box_point.h"
#include "hosts/web/page_calls.h"

namespace plim::web {

bool PageDisplay::shown() const {
    return plim_page_visible() != 0;
}

void PageDisplay::place_pointer(const platform::Machine& machine) {
    BoxPoint mouse;
    const bool mouse_on_picture = plim_page_mouse(&mouse) != 0 && on_picture(mouse);
    const std::optional<picture::PointerImage> image = picture::pointer_as_cursor(
        pointer_, machine.mouse, machine.vga.palette(),
        mouse_on_picture ? std::optional(screen_pixel(mouse)) : std::nullopt);
    // The pointer shows in one place at a time: with a cursor image the screen is given none, or
    // it would appear twice. present() relies on this being set before it calls screen_.update().
    screen_.show_pointer(image ? hosts::no_pointer() : pointer_);
    const std::optional<Cursor> cursor =
        image ? std::optional(Cursor{*image, device_scale(mouse), mouse.ratio}) : std::nullopt;
    // Image, scale and ratio are all compared, so a resized box sends the cursor again even if the
    // pointer's picture stays the same.
    if (cursor == cursor_) {
        return;
    }
    cursor_ = cursor;
    if (!cursor) {
        plim_page_cursor(nullptr, 0, 0, 0, 1);
        return;
    }
    const picture::ScaledPointer scaled = picture::scaled_pointer(cursor->image, cursor->scale);
    plim_page_cursor(scaled.argb.data(), scaled.side, scaled.hot_x, scaled.hot_y, cursor->ratio);
}

bool PageDisplay::present(const platform::Machine& machine) {
    place_pointer(machine);
    const picture::ScreenChange change = screen_.update(
        machine.vga, machine.mouse.shape(), machine.mouse.visible(), machine.mouse.position());
    if (change.none()) {
        return false;
    }
    if (change.everything) {
        draw({0, 0, platform::kScreenWidth, platform::kScreenHeight});
    } else {
        for (const picture::Rect& area : change.areas) {
            draw(area);
        }
    }
    return true;
}

void PageDisplay::draw(picture::Rect area) {
    rgba_.update(screen_.picture(), screen_.palette(), area);
    plim_page_draw(rgba_.data(), area.x, area.y, area.width, area.height);
}

void PageDisplay::show_title(std::string_view title) {
    plim_page_title(title.data(), static_cast<int>(title.size()));
}

}  // namespace plim::web
