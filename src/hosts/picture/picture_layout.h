#pragma once
// Where the 640 x 480 screen lies in the window, and which screen pixel lies under a point of
// the window. Sizes of the window are in its own units (points), the picture in output pixels,
// which differ on a high-density display.

#include <array>
#include <vector>

#include "platform/mouse_driver.h"
#include "platform/vga.h"

namespace plim::picture {

enum class ScaleMode {
    Whole,  // the largest whole factor that fits, nearest neighbour, the rest black
    Fit,    // as large as fits: nearest neighbour to the next whole factor, then smoothed down
};

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// The largest whole factor by which the screen fits into `area`, at least 1.
int whole_factor_fitting(Size area);

// A run of pixels along a line: from `first` to one before `end`.
struct PixelRun {
    int first = 0;
    int end = 0;
    friend bool operator==(const PixelRun&, const PixelRun&) = default;
};

// The pixels of a line `to` pixels long that show anything of `run` of a line `from` pixels
// long, the two lines laid over each other end to end; clipped to the line. Both ways round it
// is the same relation: a pixel of one line shows, or takes something from, exactly those
// pixels of the other that it overlaps.
PixelRun covering(PixelRun run, int from, int to);

class PictureLayout {
  public:
    PictureLayout(Size window, Size output, ScaleMode mode);

    // In output pixels, centred. A window smaller than the screen shrinks the picture to fit.
    Rect picture() const { return picture_; }
    // The whole factor of the sharp intermediate picture: at least the picture's scale.
    int sharp_factor() const;
    bool whole_scale() const;
    // The parts of the output outside the picture, black: none to four.
    std::vector<Rect> bars() const;
    // The output pixels that show anything of `screen_area` (in screen pixels): at a whole
    // factor its pixels enlarged; at any other scale, where the picture is smoothed, those that
    // take something of it.
    Rect output_area(Rect screen_area) const;

    // The screen pixel under the window point, clamped to the screen.
    platform::PointerPosition screen_point(double window_x, double window_y) const;
    // The window point at the middle of a screen pixel, which screen_point takes back to it.
    std::array<double, 2> window_point(platform::PointerPosition pixel) const;
    // Whether the window point lies on the picture, not on a bar.
    bool on_picture(double window_x, double window_y) const;
    // Output pixels a screen pixel, across.
    double scale() const { return static_cast<double>(picture_.width) / platform::kScreenWidth; }

  private:
    // The window point in output pixels; the window is not empty.
    std::array<double, 2> output_point(double window_x, double window_y) const;

    Size window_;
    Size output_;
    Rect picture_;
};

}  // namespace plim::picture
