#include "hosts/common/banner.h"

#include <algorithm>
#include <cstddef>

#include "platform/font.h"

namespace plim::hosts {
namespace {

using platform::kScreenHeight;
using platform::kScreenWidth;

constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 16;
constexpr int kLineHeight = kGlyphHeight + 6;
constexpr int kPaddingX = 16;
constexpr int kPaddingY = 12;
// A note's top: under the title line, above the board's first row of holes.
constexpr int kNoteTop = 22;
constexpr std::uint8_t kBoxColour = 0;    // black
constexpr std::uint8_t kTextColour = 15;  // white, the frame too

void fill(platform::Framebuffer& picture, const BannerBox& area, std::uint8_t colour) {
    for (int y = area.y; y < area.y + area.height; ++y) {
        auto* row = picture.data() + static_cast<std::ptrdiff_t>(y) * kScreenWidth;
        std::fill(row + area.x, row + area.x + area.width, colour);
    }
}

void draw_text(platform::Framebuffer& picture, const std::string& text, int left, int top) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const platform::Glyph& glyph = platform::kFont8x16[static_cast<unsigned char>(text[i])];
        const int x0 = left + static_cast<int>(i) * kGlyphWidth;
        for (int row = 0; row < kGlyphHeight; ++row) {
            auto* pixel = picture.data() + static_cast<std::ptrdiff_t>(top + row) * kScreenWidth;
            for (int column = 0; column < kGlyphWidth; ++column) {
                const int x = x0 + column;
                if (x >= 0 && x < kScreenWidth && (glyph[row] & (0x80 >> column)) != 0) {
                    pixel[x] = kTextColour;
                }
            }
        }
    }
}

int text_width(const std::string& text) {
    return static_cast<int>(text.size()) * kGlyphWidth;
}

}  // namespace

Banner pause_banner(bool sound_on, Pointing pointing) {
    return {{"Paused", "", pointing == Pointing::Touch ? "Tap: play on" : "Escape: play on",
             sound_on ? "M: sound off" : "M: sound on", "Q: quit"}};
}

Banner end_banner(int score, std::optional<int> best, Pointing pointing, bool days_game) {
    const std::string best_name = days_game ? "Day's best: " : "Best score: ";
    return {{"Your score: " + std::to_string(score),
             best_name + (best ? std::to_string(*best) : "none yet"), "",
             pointing == Pointing::Touch ? "Tap: play again" : "Enter or click: play again",
             "Escape or Q: quit"}};
}

Banner sound_note(bool sound_on) {
    return {{sound_on ? "Sound on" : "Sound off"}, BannerPlace::Top};
}

BannerBox banner_box(const Banner& banner) {
    if (!banner.shown()) {
        return {};
    }
    int widest = 0;
    for (const std::string& line : banner.lines) {
        widest = std::max(widest, text_width(line));
    }
    const int width = std::min(kScreenWidth, widest + 2 * kPaddingX);
    const int lines = static_cast<int>(banner.lines.size());
    const int height =
        std::min(kScreenHeight, lines * kLineHeight - (kLineHeight - kGlyphHeight) + 2 * kPaddingY);
    const int top = banner.place == BannerPlace::Top ? std::min(kNoteTop, kScreenHeight - height)
                                                     : (kScreenHeight - height) / 2;
    return {(kScreenWidth - width) / 2, top, width, height};
}

BannerBox compose_banner(platform::Framebuffer& picture, const Banner& banner) {
    const BannerBox box = banner_box(banner);
    if (box.width == 0) {
        return box;
    }
    fill(picture, box, kTextColour);
    fill(picture, {box.x + 1, box.y + 1, box.width - 2, box.height - 2}, kBoxColour);
    const int last_top = box.y + box.height - kGlyphHeight;
    for (std::size_t i = 0; i < banner.lines.size(); ++i) {
        const std::string& line = banner.lines[i];
        const int top = box.y + kPaddingY + static_cast<int>(i) * kLineHeight;
        if (top > last_top) {
            break;
        }
        draw_text(picture, line, box.x + (box.width - text_width(line)) / 2, top);
    }
    return box;
}

}  // namespace plim::hosts
