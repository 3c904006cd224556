/*
 * Draws the machine's changed areas with the banner laid over them. show_banner() only notes a new
 * banner; the next present() adds the box it left and the box it now covers to the changed areas
 * and draws from a copy of the picture that carries it.
 */
#include "hosts/web/page_front.h"

#include "hosts/web/page_calls.h"

namespace plim::web {
namespace {

picture::Rect area_of(const hosts::BannerBox& box) {
    return {box.x, box.y, box.width, box.height};
}

}  // namespace

bool PageFront::shown() const {
    return plim_page_visible() != 0;
}

bool PageFront::present(const platform::Machine& machine) {
    picture::ScreenChange change =
        screen_.update(machine.vga.framebuffer(), machine.vga.palette(), machine.mouse.shape(),
                       machine.mouse.visible(), machine.mouse.position());
    const hosts::BannerBox old_box = banner_box_;
    if (banner_changed_) {
        banner_box_ = hosts::banner_box(banner_);
        // The old box brings back the picture that the former banner hid, the new one draws the
        // banner; a box without width or height is passed over.
        for (const hosts::BannerBox& box : {old_box, banner_box_}) {
            if (box.width > 0 && box.height > 0) {
                change.areas.push_back(area_of(box));
            }
        }
        banner_changed_ = false;
    }
    // Asked after the banner's boxes are added, so a new banner can be drawn even over an
    // unchanged picture.
    if (change.none()) {
        return false;
    }
    std::optional<platform::Framebuffer> with_banner;
    if (banner_.shown()) {
        // A copy, so the shown screen's picture keeps what lies under the banner; areas changing
        // beneath it are drawn with it on top.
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

void PageFront::draw(const platform::Framebuffer& picture, picture::Rect area) {
    rgba_.update(picture, screen_.palette(), area);
    plim_page_draw(rgba_.data(), area.x, area.y, area.width, area.height);
}

void PageFront::play(std::span<const platform::SpeakerChange> changes,
                     platform::Nanoseconds origin) {
    for (const auto& change : changes) {
        plim_page_tone(PageClock::to_milliseconds(origin), PageClock::to_milliseconds(change.start),
                       PageClock::to_milliseconds(change.length), change.frequency_hz);
    }
}

void PageFront::show_banner(const hosts::Banner& banner) {
    // Showing the same banner again must not set the flag, which would ask for a repaint through
    // needs_repaint().
    if (banner == banner_) {
        return;
    }
    banner_ = banner;
    banner_changed_ = true;
}

void PageFront::set_sound_on(bool on) {
    sound_on_ = on;
    plim_page_set_sound(on ? 1 : 0);
}

void PageFront::hold_sound() {
    plim_page_hold_sound();
}

// The page's audio clock stood still with the machine, and the tones that follow come with the
// clock's origin moved on by the frozen time: nothing more to make up.
void PageFront::resume_sound(platform::Nanoseconds /*frozen*/) {
    plim_page_resume_sound();
}

}  // namespace plim::web
