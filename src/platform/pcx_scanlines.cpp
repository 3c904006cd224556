/*
 * Unpacks PCX picture data into scanlines, one call at a time. read() fills the caller's line
 * through next_byte(), which moves a single position forward over the data, and what is left of a
 * run waits in run_left_ and run_value_ for the next call. Scanlines can therefore only be read in
 * order, and finish() has its meaning after the last of them.
 */
#include "platform/pcx_scanlines.h"

#include <algorithm>

namespace plim::platform {
namespace {

// A byte with both top bits set starts a run of up to 63 copies of the byte after it.
constexpr std::uint8_t kRunMarker = 0xC0;
constexpr std::size_t kLongestRun = 0x3F;

}  // namespace

PcxProblem data_ends_early() {
    return PcxProblem{"picture data ends early"};
}

bool may_hold_picture(const PcxHeader& header, std::span<const std::byte> data) {
    const std::size_t picture_bytes =
        header.scanline_bytes() * static_cast<std::size_t>(header.height);
    if (!header.run_length_encoded) {
        return data.size() >= picture_bytes;
    }
    // The densest packing: two bytes for every run of 63.
    const std::size_t fewest_runs = (picture_bytes + kLongestRun - 1) / kLongestRun;
    // Rounding up counts the last, partly used run: 640 picture bytes need (640 + 62) / 63 = 11
    // runs, so at least 22 bytes of data.
    return data.size() >= 2 * fewest_runs;
}

PcxScanlines::PcxScanlines(const PcxHeader& header, std::span<const std::byte> data)
    : data_(data), run_length_encoded_(header.run_length_encoded) {}

std::optional<std::uint8_t> PcxScanlines::next_byte() {
    if (position_ >= data_.size()) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(data_[position_++]);
}

std::optional<PcxProblem> PcxScanlines::read(std::span<std::uint8_t> line) {
    std::size_t filled = 0;
    while (filled < line.size()) {
        if (run_left_ == 0) {
            const auto first = next_byte();
            if (!first) {
                return data_ends_early();
            }
            if (!run_length_encoded_ || (*first & kRunMarker) != kRunMarker) {
                line[filled++] = *first;
                continue;
            }
            const auto value = next_byte();
            if (!value) {
                return data_ends_early();
            }
            run_value_ = *value;
            // The low six bits are the length: 0xC5 gives a run of 5. For 0xC0 the length is 0, so
            // the value just read is dropped and the loop takes a new byte.
            run_left_ = *first & kLongestRun;
            continue;
        }
        // A run stops at the end of the line: with 10 copies left and room for 4, 4 are written
        // and 6 stay for the next call.
        const std::size_t count = std::min(run_left_, line.size() - filled);
        std::fill_n(line.begin() + static_cast<std::ptrdiff_t>(filled), count, run_value_);
        filled += count;
        run_left_ -= count;
    }
    return std::nullopt;
}

std::optional<PcxProblem> PcxScanlines::finish() const {
    if (run_left_ > 0) {
        return PcxProblem{"a run goes past the end of the picture"};
    }
    return std::nullopt;
}

}  // namespace plim::platform
