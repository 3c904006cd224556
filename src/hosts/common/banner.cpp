/*
 * Builds the lines of each banner and draws them over a picture of colour numbers. The builders
 * fill in only the lines and the place; banner_box turns these into a rectangle held within the
 * screen, and compose_banner paints that rectangle and centres the lines in it. Measuring and
 * drawing both go through places, so that a line's width agrees with what is drawn. Nothing is
 * kept between calls.
 */
#include "hosts/common/banner.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <string_view>

#include "hosts/common/name_characters.h"
#include "hosts/common/utf8.h"
#include "platform/font.h"

namespace plim::hosts {
namespace {

using platform::kScreenHeight;
using platform::kScreenWidth;

constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 16;
// A glyph and a gap of 6 rows: 22 rows from one line's top to the next.
constexpr int kLineHeight = kGlyphHeight + 6;
constexpr int kPaddingX = 16;
constexpr int kPaddingY = 12;
// A note's top: under the title line, above the board's first row of holes.
constexpr int kNoteTop = 22;
constexpr std::uint8_t kBoxColour = 0;    // black
constexpr std::uint8_t kTextColour = 15;  // white, the frame too

// Does no clipping: the area must lie within the picture, which banner_box sees to by capping
// width and height at the screen's.
void fill(platform::Framebuffer& picture, const BannerBox& area, std::uint8_t colour) {
    for (int y = area.y; y < area.y + area.height; ++y) {
        auto* row = picture.data() + static_cast<std::ptrdiff_t>(y) * kScreenWidth;
        std::fill(row + area.x, row + area.x + area.width, colour);
    }
}

// The font's character that shows `c`: itself, the apostrophe for the typographer's, else '?'.
unsigned char shown_as(char32_t c) {
    // Control characters and 0x7F fail this test and end as '?'.
    if (c >= ' ' && c < 0x7F) {
        return static_cast<unsigned char>(c);
    }
    return c == U'\u2019' ? '\'' : '?';
}

// The font's characters that show a line of text, one a place.
std::vector<unsigned char> places(std::string_view text) {
    std::vector<unsigned char> shown;
    for (std::size_t at = 0; at < text.size();) {
        const auto c = next_character(text, at);
        if (!c) {
            // After a failed read the loop steps on by one byte itself, and a '?' is shown for it
            // below.
            ++at;
        } else if (name_class(*c) == NameClass::Mark) {
            continue;
        }
        shown.push_back(c ? shown_as(*c) : '?');
    }
    return shown;
}

// Columns off the screen are dropped, so `left` may be negative and a long line may run past the
// right edge. Rows are not checked: the caller must keep `top` to `top` + 15 within the picture.
// Only set bits are written, which leaves the box's colour around the strokes.
void draw_text(platform::Framebuffer& picture, std::string_view text, int left, int top) {
    const std::vector<unsigned char> shown = places(text);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const platform::Glyph& glyph = platform::kFont8x16[shown[i]];
        const int x0 = left + static_cast<int>(i) * kGlyphWidth;
        for (int row = 0; row < kGlyphHeight; ++row) {
            auto* pixel = picture.data() + static_cast<std::ptrdiff_t>(top + row) * kScreenWidth;
            for (int column = 0; column < kGlyphWidth; ++column) {
                const int x = x0 + column;
                // A glyph's top bit is its leftmost pixel: column 0 tests 0x80, column 7 tests
                // 0x01.
                if (x >= 0 && x < kScreenWidth && (glyph[row] & (0x80 >> column)) != 0) {
                    pixel[x] = kTextColour;
                }
            }
        }
    }
}

// Counts places, not bytes: an 'e' with a combining acute accent is three bytes but one place, 8
// pixels wide.
int text_width(std::string_view text) {
    return static_cast<int>(places(text).size()) * kGlyphWidth;
}

}  // namespace

Banner pause_banner(bool sound_on, Pointing pointing) {
    // A finger has no keys: a tap plays on, and the page's own buttons do the rest.
    if (pointing == Pointing::Touch) {
        return {{"Paused", "", "Tap: play on"}};
    }
    // The M line names what the key will do, the opposite of the present state: with the sound on
    // it offers "sound off".
    return {
        {"Paused", "", "Escape: play on", sound_on ? "M: sound off" : "M: sound on", "Q: quit"}};
}

Banner end_banner(int score, std::optional<int> best, Pointing pointing, bool days_game,
                  const BestGames& games, std::optional<std::size_t> this_game) {
    const std::string best_name = days_game ? "Day's best: " : "Best score: ";
    Banner banner{{"Your score: " + std::to_string(score),
                   best_name + (best ? std::to_string(*best) : "none yet"), ""}};
    if (!games.empty()) {
        banner.lines.emplace_back("Your best games:");
        // Of one length, so that the centred lines stand in columns.
        std::vector<std::string> list;
        std::size_t longest = 0;
        for (std::size_t place = 0; place < games.games().size(); ++place) {
            // An empty `this_game` equals no place, so then no line is marked.
            list.push_back(shown_line(place, games.games()[place]) +
                           (place == this_game ? "  <- this game" : ""));
            longest = std::max(longest, list.back().size());
        }
        for (std::string& line : list) {
            // shown_line writes plain ASCII, so padding by bytes is padding by places: lines of 40
            // and 54 characters both become 54, and centring shifts them alike.
            line.resize(longest, ' ');
            banner.lines.push_back(std::move(line));
        }
        banner.lines.emplace_back("");
    }
    if (pointing == Pointing::Touch) {
        banner.lines.emplace_back("Tap: play again");
    } else {
        banner.lines.emplace_back("Enter or click: play again");
        banner.lines.emplace_back("Escape or Q: quit");
    }
    return banner;
}

namespace {

// Whose game a replay is, and of when, as the banners say it after "Replay of ".
std::string whose_game(const ReplaySource& source, const RecordingHeader& header) {
    const std::string day = header.daily ? " of " + date_words(*header.daily) : "";
    switch (source.kind) {
        case ReplaySource::Kind::Kept:
            // The start time already holds its day, so the header's day is used only when there is
            // no time.
            return "your game" +
                   (header.played ? " of " + spoken_date_and_time(*header.played) : day);
        case ReplaySource::Kind::Board:
            // A board's game is told by its day alone, even if the header has a time.
            return source.name + "'s game" + day;
        case ReplaySource::Kind::Recording:
            break;
    }
    return "a recorded game" +
           (header.played ? " of " + spoken_date_and_time(*header.played) : day);
}

}  // namespace

Banner replay_note(const ReplaySource& source, const RecordingHeader& header, int score) {
    return {
        {"Replay of " + whose_game(source, header) + " - it ends with " + std::to_string(score)},
        BannerPlace::Top};
}

Banner replay_end_banner(const ReplaySource& source, const RecordingHeader& header, int score,
                         Pointing pointing) {
    std::string whose = whose_game(source, header);
    // Our own words begin with a capital; a name stays as the board shows it.
    if (source.kind != ReplaySource::Kind::Board) {
        // `whose` begins with "your" or "a" here, so it has a first character. The cast keeps a
        // negative char from toupper, where it would be undefined.
        whose[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(whose[0])));
    }
    Banner banner{{"End of the replay", whose, "Score: " + std::to_string(score), ""}};
    if (pointing == Pointing::Touch) {
        banner.lines.emplace_back("Tap: play a game");
    } else {
        banner.lines.emplace_back("Enter or click: play a game");
        banner.lines.emplace_back("Escape or Q: quit");
    }
    return banner;
}

Banner sound_note(bool sound_on) {
    return {{sound_on ? "Sound on" : "Sound off"}, BannerPlace::Top};
}

// A banner with no lines gives a box of width 0, which compose_banner takes as nothing to draw.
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
    // A note too tall to start at row 22 moves up until its foot meets the screen's.
    const int top = banner.place == BannerPlace::Top ? std::min(kNoteTop, kScreenHeight - height)
                                                     : (kScreenHeight - height) / 2;
    return {(kScreenWidth - width) / 2, top, width, height};
}

BannerBox compose_banner(platform::Framebuffer& picture, const Banner& banner) {
    const BannerBox box = banner_box(banner);
    if (box.width == 0) {
        return box;
    }
    // The whole box goes white first, then all but its outermost pixels black; what stays white is
    // the frame, so the order matters.
    fill(picture, box, kTextColour);
    fill(picture, {box.x + 1, box.y + 1, box.width - 2, box.height - 2}, kBoxColour);
    // The lowest row at which a whole glyph still fits in the box. It matters only where
    // banner_box capped the height: lines beyond it are left out, since draw_text does not check
    // rows.
    const int last_top = box.y + box.height - kGlyphHeight;
    for (std::size_t i = 0; i < banner.lines.size(); ++i) {
        const std::string& line = banner.lines[i];
        const int top = box.y + kPaddingY + static_cast<int>(i) * kLineHeight;
        if (top > last_top) {
            break;
        }
        // The offset is negative for a line wider than the screen, which then loses about as much
        // at either end.
        draw_text(picture, line, box.x + (box.width - text_width(line)) / 2, top);
    }
    return box;
}

}  // namespace plim::hosts
