#include "hosts/picture/shown_screen.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/frame.h"

namespace plim::picture {
namespace {

using platform::kScreenHeight;
using platform::kScreenWidth;

constexpr int kPointerSize = 16;
// Changed rows this close together make one area: fewer, larger areas to draw and send.
constexpr int kJoinedRowGap = 8;

Rect pointer_square(const platform::PointerShape& shape, platform::PointerPosition pointer) {
    const int left = pointer.x - shape.hot_spot_column;
    const int top = pointer.y - shape.hot_spot_row;
    const int clipped_left = std::clamp(left, 0, kScreenWidth);
    const int clipped_top = std::clamp(top, 0, kScreenHeight);
    const int right = std::clamp(left + kPointerSize, 0, kScreenWidth);
    const int bottom = std::clamp(top + kPointerSize, 0, kScreenHeight);
    return {clipped_left, clipped_top, right - clipped_left, bottom - clipped_top};
}

Rect box_rect(const hosts::BannerBox& box) {
    return {box.x, box.y, box.width, box.height};
}

std::size_t offset(int x, int y) {
    return static_cast<std::size_t>(y) * kScreenWidth + static_cast<std::size_t>(x);
}

// Whether two rows are the same. This runs on every row of every frame, so the row is taken
// whole, a word at a time, without a branch inside: the compiler turns the loop into vector
// instructions where it can (natively), and the C library's memcmp of the WebAssembly build
// compares a byte at a time.
bool same_row(const std::uint8_t* row, const std::uint8_t* other) {
    constexpr auto kRowBytes = static_cast<std::size_t>(kScreenWidth);
    static_assert(kRowBytes % sizeof(std::uint64_t) == 0);
    std::uint64_t differing = 0;
    for (std::size_t at = 0; at < kRowBytes; at += sizeof(std::uint64_t)) {
        std::uint64_t a = 0;
        std::uint64_t b = 0;
        std::memcpy(&a, row + at, sizeof a);
        std::memcpy(&b, other + at, sizeof b);
        differing |= a ^ b;
    }
    return differing == 0;
}

// The first and one past the last column in which two rows differ.
std::pair<int, int> differing_columns(const std::uint8_t* row, const std::uint8_t* other) {
    int first = 0;
    while (row[first] == other[first]) {
        ++first;
    }
    int end = kScreenWidth;
    while (row[end - 1] == other[end - 1]) {
        --end;
    }
    return {first, end};
}

}  // namespace

ScreenChange ShownScreen::update(const platform::Vga& vga, const platform::PointerShape& shape,
                                 bool pointer_visible, platform::PointerPosition pointer) {
    const platform::Palette& palette = vga.palette();
    ScreenChange change;
    change.everything = !taken_ || palette != palette_;
    change.areas = take_changed_rows(vga, change.everything);
    // What lies over the screen comes off, and goes on again: the banner and the note, and the
    // pointer over them, so that the player sees where it points.
    const Rect old_square = pointer_square_;
    uncover(old_square);
    uncover(box_rect(banner_.box));
    uncover(box_rect(note_.box));
    compose_overlay(banner_, change.areas);
    compose_overlay(note_, change.areas);
    const std::optional<platform::PointerPosition> shown =
        hosts::shown_at(shown_pointer_, pointer_visible, pointer);
    const bool pointer_changed = compose_pointer(shape, shown.has_value(), shown.value_or(pointer));
    palette_ = palette;
    taken_ = true;
    if (change.everything) {
        change.areas.clear();
        return change;
    }
    if (pointer_changed) {
        change.areas.push_back(old_square);
        change.areas.push_back(pointer_square_);
    }
    std::erase_if(change.areas,
                  [](const Rect& area) { return area.width <= 0 || area.height <= 0; });
    return change;
}

void ShownScreen::uncover(const Rect& area) {
    for (int y = area.y; y < area.y + area.height; ++y) {
        std::memcpy(picture_.data() + offset(area.x, y), pixels_.data() + offset(area.x, y),
                    static_cast<std::size_t>(area.width));
    }
}

void ShownScreen::compose_overlay(Overlay& overlay, std::vector<Rect>& changed) {
    const Rect old_box = box_rect(overlay.box);
    overlay.box = hosts::compose_banner(picture_, overlay.wanted);
    if (overlay.wanted != overlay.composed) {
        overlay.composed = overlay.wanted;
        changed.push_back(old_box);
        changed.push_back(box_rect(overlay.box));
    }
}

std::vector<Rect> ShownScreen::take_changed_rows(const platform::Vga& vga, bool all) {
    const platform::Framebuffer& pixels = vga.framebuffer();
    const platform::RowWrites& writes = vga.row_writes();
    std::vector<Rect> areas;
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = -kJoinedRowGap;  // one past the last row of the area being gathered
    for (int y = 0; y < kScreenHeight; ++y) {
        const auto at = static_cast<std::size_t>(y);
        if (!all && writes[at] == row_writes_[at]) {
            continue;
        }
        row_writes_[at] = writes[at];
        const std::uint8_t* row = pixels.data() + offset(0, y);
        std::uint8_t* shown = pixels_.data() + offset(0, y);
        if (!all && same_row(row, shown)) {
            continue;
        }
        const auto [first, end] = all ? std::pair{0, kScreenWidth} : differing_columns(row, shown);
        std::memcpy(shown, row, kScreenWidth);
        std::memcpy(picture_.data() + offset(0, y), row, kScreenWidth);
        if (y - bottom < kJoinedRowGap) {
            left = std::min(left, first);
            right = std::max(right, end);
        } else {
            if (bottom > top) {
                areas.push_back({left, top, right - left, bottom - top});
            }
            left = first;
            right = end;
            top = y;
        }
        bottom = y + 1;
    }
    if (bottom > top) {
        areas.push_back({left, top, right - left, bottom - top});
    }
    return areas;
}

bool ShownScreen::compose_pointer(const platform::PointerShape& shape, bool pointer_visible,
                                  platform::PointerPosition pointer) {
    const bool changed = pointer_visible != pointer_visible_ ||
                         (pointer_visible && (shape != shape_ || pointer != pointer_));
    pointer_square_ = {};
    if (pointer_visible) {
        platform::compose_pointer(picture_, shape, pointer);
        pointer_square_ = pointer_square(shape, pointer);
    }
    shape_ = shape;
    pointer_visible_ = pointer_visible;
    pointer_ = pointer;
    return changed;
}

}  // namespace plim::picture
