#pragma once
// What the player sees of the machine in the page: the frames drawn into the canvas area by area,
// with the host's banner and note composed as the window composes them; the pointer is the
// mouse's cursor over the picture while it stands where the mouse is, else composed too.

#include <optional>

#include "hosts/common/banner.h"
#include "hosts/picture/pointer_image.h"
#include "hosts/picture/rgba_picture.h"
#include "hosts/picture/shown_screen.h"
#include "hosts/realtime/display.h"

namespace plim::web {

class PageDisplay final : public realtime::Display {
  public:
    // The tab can be seen.
    bool shown() const override;
    // The browser shows the canvas at its next refresh, and the program's waits, which end about
    // once a refresh, pace the frames: a frame may be drawn at every wait.
    platform::Nanoseconds frame_period() const override { return 0; }
    // The canvas keeps what was drawn into it.
    bool needs_repaint() const override { return false; }
    // The tab's title.
    void show_title(std::string_view title) override;
    // The banner, the note and the pointer go over the picture as the shown screen composes them.
    void show_banner(const hosts::Banner& banner) override { screen_.set_banner(banner); }
    void new_machine() override { screen_.take_whole_next(); }
    void show_pointer(const hosts::ShownPointer& pointer) override { pointer_ = pointer; }
    void show_note(const hosts::Banner& note) override { screen_.set_note(note); }
    bool present(const platform::Machine& machine) override;

  private:
    void draw(picture::Rect area);
    // Shows the pointer as the mouse's cursor when it stands where the mouse points (the page
    // then draws a frame only when the picture changes, not at each move of the mouse), else
    // has the screen compose it.
    void place_pointer(const platform::Machine& machine);

    picture::ShownScreen screen_;
    picture::RgbaPicture rgba_;
    hosts::ShownPointer pointer_;
    // What the mouse's cursor shows: the pointer's picture at `scale` device pixels a screen
    // pixel, `ratio` of them to a CSS pixel.
    struct Cursor {
        picture::PointerImage image;
        double scale = 1;
        double ratio = 1;
        friend bool operator==(const Cursor&, const Cursor&) = default;
    };
    std::optional<Cursor> cursor_;
};

}  // namespace plim::web
