#pragma once
// The screen as the window shows it: the colour numbers with the pointer composed over them, as
// the screenshots compose it, and a banner over both when there is one; and which areas of it
// each newer screen changed.

#include <vector>

#include "hosts/common/banner.h"
#include "hosts/picture/picture_layout.h"
#include "platform/mouse_driver.h"
#include "platform/palette.h"
#include "platform/vga.h"

namespace plim::picture {

// What a newer screen changed of the picture.
struct ScreenChange {
    bool everything = false;  // the first screen, or a new palette
    std::vector<Rect> areas;  // else these, in screen pixels
    bool none() const { return !everything && areas.empty(); }
};

class ShownScreen {
  public:
    // Takes the newest screen, with the pointer composed over it when `pointer_visible`.
    ScreenChange update(const platform::Framebuffer& pixels, const platform::Palette& palette,
                        const platform::PointerShape& shape, bool pointer_visible,
                        platform::PointerPosition pointer);

    // The banner that the next update composes over the picture; one without lines: none.
    void set_banner(const hosts::Banner& banner) { banner_ = banner; }

    // The colour numbers as the player sees them.
    const platform::Framebuffer& picture() const { return picture_; }
    const platform::Palette& palette() const { return palette_; }

  private:
    // Copies the rows of `pixels` that differ from `pixels_`; gives the changed areas.
    std::vector<Rect> take_changed_rows(const platform::Framebuffer& pixels, bool all);
    // Puts the pointer over the picture anew; gives whether its looks or its place changed.
    bool compose_pointer(const platform::PointerShape& shape, bool pointer_visible,
                         platform::PointerPosition pointer);

    bool taken_ = false;
    platform::Framebuffer pixels_{};   // without the pointer
    platform::Framebuffer picture_{};  // with it
    platform::Palette palette_{};
    platform::PointerShape shape_{};
    bool pointer_visible_ = false;
    platform::PointerPosition pointer_{};
    Rect pointer_square_{};          // where the pointer covers the picture, clipped to the screen
    hosts::Banner banner_;           // to be shown
    hosts::Banner composed_banner_;  // over the picture now
    hosts::BannerBox banner_box_{};  // where it lies
};

}  // namespace plim::picture
