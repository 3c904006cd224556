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
    const std::optional<picture::PointerImage> cursor = picture::pointer_as_cursor(
        pointer_, machine.mouse, machine.vga.palette(),
        mouse_on_picture ? std::optional(screen_pixel(mouse)) : std::nullopt);
    screen_.show_pointer(cursor ? hosts::no_pointer() : pointer_);
    if (cursor != cursor_) {
        cursor_ = cursor;
        plim_page_cursor(cursor ? cursor->rgba.data() : nullptr,
                         cursor ? cursor->hot_spot_column : 0, cursor ? cursor->hot_spot_row : 0);
    }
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
