#pragma once
// The screen as the player sees it in the window and the page: the colour numbers with the
// host's banner and note over them when there are any, and the pointer composed over all, as the
// screenshots compose it; and which areas of it each newer screen changed.

#include <vector>

#include "hosts/common/banner.h"
#include "hosts/common/shown_pointer.h"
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
    // Takes the newest screen of the adapter, with the machine's pointer composed over it when
    // `pointer_visible` (or the pointer shown in its place). Only the rows written since the last
    // update are looked at, so every update after the first must come from the same adapter
    // until `take_whole_next`.
    ScreenChange update(const platform::Vga& vga, const platform::PointerShape& shape,
                        bool pointer_visible, platform::PointerPosition pointer);
    // The next update takes its screen whole, from what may be another adapter.
    void take_whole_next() { taken_ = false; }

    // The banner and the note that the next update composes over the picture; one without
    // lines: none.
    void set_banner(const hosts::Banner& banner) { banner_.wanted = banner; }
    void set_note(const hosts::Banner& note) { note_.wanted = note; }
    // Which pointer the next updates compose: the machine's as it has it, the player's at its
    // position in the machine's shape, or none.
    void show_pointer(const hosts::ShownPointer& pointer) { shown_pointer_ = pointer; }

    // The colour numbers as the player sees them.
    const platform::Framebuffer& picture() const { return picture_; }
    const platform::Palette& palette() const { return palette_; }

  private:
    // A banner or the note over the picture.
    struct Overlay {
        hosts::Banner wanted;    // to be shown
        hosts::Banner composed;  // over the picture now
        hosts::BannerBox box;    // where it lies
    };

    // Copies the rows of the adapter's screen that differ from `pixels_`, of those written since
    // the last update unless `all`; gives the changed areas.
    std::vector<Rect> take_changed_rows(const platform::Vga& vga, bool all);
    // The picture in `area` as the screen is there, without anything over it.
    void uncover(const Rect& area);
    // Puts the wanted overlay over the picture, adding where it lay and lies to `changed` when
    // it changed.
    void compose_overlay(Overlay& overlay, std::vector<Rect>& changed);
    // Puts the pointer over the picture; gives whether its looks or its place changed.
    bool compose_pointer(const platform::PointerShape& shape, bool pointer_visible,
                         platform::PointerPosition pointer);

    bool taken_ = false;
    platform::Framebuffer pixels_{};    // without the pointer
    platform::RowWrites row_writes_{};  // the adapter's counts when `pixels_` was taken
    platform::Framebuffer picture_{};   // with it
    platform::Palette palette_{};
    platform::PointerShape shape_{};
    bool pointer_visible_ = false;
    platform::PointerPosition pointer_{};
    Rect pointer_square_{};  // where the pointer covers the picture, clipped to the screen
    hosts::ShownPointer shown_pointer_;
    Overlay banner_;
    Overlay note_;
};

}  // namespace plim::picture
