#pragma once
// A picture being drawn: colour numbers 0 to 15, with the few shapes the game's art is made of.
// Everything drawn is clipped to the canvas.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace plim::pictures {

// Pixel art as text: one string a row, a hexadecimal digit per pixel giving its colour number
// ('c' is colour 12), and '.' for a pixel left as it is.
using PixelArt = std::span<const std::string_view>;

class Canvas {
  public:
    Canvas(int width, int height, std::uint8_t colour);

    int width() const { return width_; }
    int height() const { return height_; }
    bool contains(int x, int y) const { return x >= 0 && x < width_ && y >= 0 && y < height_; }
    std::uint8_t at(int x, int y) const { return pixels_[index(x, y)]; }
    void set(int x, int y, std::uint8_t colour);

    // Both corners included.
    void fill_rectangle(int left, int top, int right, int bottom, std::uint8_t colour);
    // The pixels whose centres lie inside the ellipse.
    void fill_ellipse(double centre_x, double centre_y, double radius_x, double radius_y,
                      std::uint8_t colour);
    // A line of the given thickness, drawn as a row of discs.
    void draw_line(double x0, double y0, double x1, double y1, double thickness,
                   std::uint8_t colour);
    void draw_art(PixelArt art, int left, int top);
    // The same art mirrored left to right.
    void draw_art_mirrored(PixelArt art, int left, int top);
    // Copies `source` whole with its top-left corner at (left, top), each pixel as a square of
    // `scale` x `scale` pixels.
    void paste(const Canvas& source, int left, int top, int scale = 1);

    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

  private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }

    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace plim::pictures
