#include "hosts/web/page_display.h"

#include "hosts/web/page_calls.h"

namespace plim::web {
namespace {

picture::Rect area_of(const hosts::BannerBox& box) {
    return {box.x, box.y, box.width, box.height};
}

}  // namespace

bool PageDisplay::shown() const {
    return plim_page_visible() != 0;
}

bool PageDisplay::present(const platform::Machine& machine) {
    picture::ScreenChange change =
        screen_.update(machine.vga.framebuffer(), machine.vga.palette(), machine.mouse.shape(),
                       machine.mouse.visible(), machine.mouse.position());
    const hosts::BannerBox old_box = banner_box_;
    if (banner_changed_) {
        banner_box_ = hosts::banner_box(banner_);
        for (const hosts::BannerBox& box : {old_box, banner_box_}) {
            if (box.width > 0 && box.height > 0) {
                change.areas.push_back(area_of(box));
            }
        }
        banner_changed_ = false;
    }
    if (change.none()) {
        return false;
    }
    std::optional<platform::Framebuffer> with_banner;
    if (banner_.shown()) {
        with_banner = screen_.picture();
        hosts::compose_banner(*with_banner, banner_);
    }
    const platform::Framebuffer& picture = with_banner ? *with_banner : screen_.picture();
    if (change.everything) {
        draw(picture, {0, 0, platform::kScreenWidth, platform::kScreenHeight});
    } else {
        for (const picture::Rect& area : change.areas) {
            draw(picture, area);
        }
    }
    return true;
}

void PageDisplay::draw(const platform::Framebuffer& picture, picture::Rect area) {
    rgba_.update(picture, screen_.palette(), area);
    plim_page_draw(rgba_.data(), area.x, area.y, area.width, area.height);
}

void PageDisplay::show_banner(const hosts::Banner& banner) {
    if (banner == banner_) {
        return;
    }
    banner_ = banner;
    banner_changed_ = true;
}

void PageDisplay::show_title(std::string_view title) {
    plim_page_title(title.data(), static_cast<int>(title.size()));
}

}  // namespace plim::web
