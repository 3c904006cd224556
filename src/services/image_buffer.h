#pragma once
// An image buffer: a captured screen rectangle as 16-bit words. Word 0 is the width and word 1
// the height in pixels; then for each row from the top, for each colour plane 0 to 3,
// ceil(width / 8) bytes with the leftmost pixel in the top bit, bytes stored low byte first.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace plim::services {

class ImageBuffer {
  public:
    explicit ImageBuffer(std::size_t words) : words_(words, 0) {}

    // Bytes that a picture of the given size takes, header included.
    static constexpr std::size_t bytes_needed(int width, int height) {
        return 4 +
               static_cast<std::size_t>(height) * 4 * ((static_cast<std::size_t>(width) + 7) / 8);
    }

    std::size_t size_bytes() const { return words_.size() * 2; }
    int width() const { return static_cast<std::uint16_t>(words_.empty() ? 0 : words_[0]); }
    int height() const { return static_cast<std::uint16_t>(words_.size() < 2 ? 0 : words_[1]); }

    std::uint8_t byte(std::size_t index) const;
    void set_byte(std::size_t index, std::uint8_t value);
    const std::vector<std::int16_t>& words() const { return words_; }

    // The colour numbers of the first `colours.size()` pixels of row `y` of the picture, which
    // must fit the buffer.
    void row(int y, std::span<std::uint8_t> colours) const;
    // Stores a picture of width x height colours read by `colour_at(x, y)`.
    template <class ColourAt>
    void store(int width, int height, ColourAt colour_at);
    // Stores a picture of width x height colours whose row y is `row_at(y)`, a span of `width`
    // colours.
    template <class RowAt>
    void store_rows(int width, int height, RowAt row_at);

  private:
    // The buffer's bytes in the order above.
    const std::uint8_t* bytes() const;
    std::uint8_t* bytes();
    std::size_t bytes_per_plane_row() const;
    std::size_t plane_offset(int y, int plane) const;
    void store_row(int y, std::span<const std::uint8_t> colours);

    std::vector<std::int16_t> words_;
    // The colours of the picture last stored, row by row, so that a stamp need not take them
    // apart from the planes again; empty once a byte of the words is set by itself.
    std::vector<std::uint8_t> colours_;
};

template <class ColourAt>
void ImageBuffer::store(int width, int height, ColourAt colour_at) {
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width));
    store_rows(width, height, [&](int y) {
        for (int x = 0; x < width; ++x) {
            row[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(colour_at(x, y));
        }
        return std::span<const std::uint8_t>(row);
    });
}

template <class RowAt>
void ImageBuffer::store_rows(int width, int height, RowAt row_at) {
    words_[0] = static_cast<std::int16_t>(width);
    words_[1] = static_cast<std::int16_t>(height);
    colours_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        store_row(y, row_at(y));
    }
}

}  // namespace plim::services
