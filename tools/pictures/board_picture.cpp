#include "board_picture.h"

#include <array>
#include <cstdint>

#include "colours.h"
#include "screen_layout.h"

namespace plim::pictures {
namespace {

// The lawn, framed in black: the frame hides the top-left text cell that the game blanks.
constexpr int kLawnLeft = 10;
constexpr int kLawnRight = kScreenWidth - 11;
constexpr int kLawnTop = 20;
constexpr int kLawnBottom = kStripTop - 4;
// A wooden edge around the lawn.
constexpr int kEdge = 2;

// The hole's centre in the hole picture: the centre of the plim's body when it is stamped.
constexpr double kHoleX = 54.5;
constexpr double kHoleY = 58.5;

// clang-format off
constexpr std::string_view kGrassTuft[] = {
    "....a.......",
    ".a..a...a...",
    "..a.a..a..a.",
    "..a.aa.a.a..",
    "a..a.a.aa..a",
    ".a.aaaaa..a.",
    "..aaaaaaaa..",
};

constexpr std::string_view kSmallTuft[] = {
    "..a...",
    "a.a.a.",
    ".aaa.a",
    "..aaa.",
};

constexpr std::string_view kDaisy[] = {
    "..f..",
    ".fff.",
    "ffeff",
    ".fff.",
    "..fa.",
    "...a.",
};

constexpr std::string_view kPinkFlower[] = {
    ".d.d.",
    "ddedd",
    ".ddd.",
    ".da..",
    "..a..",
};

constexpr std::string_view kBlueFlower[] = {
    ".b.b.",
    "b9e9b",
    ".b.b.",
    "..a..",
};

constexpr std::string_view kPebble[] = {
    ".77.",
    "7788",
    ".88.",
};
// clang-format on

// A ring of the hole picture between two ellipses around the hole's centre, filled with a
// checkerboard of two colours: a soft edge between the colours inside and outside it.
void dither_ring(Canvas& hole, double inner_x, double inner_y, double outer_x, double outer_y,
                 std::uint8_t odd, std::uint8_t even) {
    for (int y = 0; y < hole.height(); ++y) {
        for (int x = 0; x < hole.width(); ++x) {
            const double dx = x + 0.5 - kHoleX;
            const double dy = y + 0.5 - kHoleY;
            const double outer = (dx * dx) / (outer_x * outer_x) + (dy * dy) / (outer_y * outer_y);
            const double inner = (dx * dx) / (inner_x * inner_x) + (dy * dy) / (inner_y * inner_y);
            if (outer <= 1.0 && inner > 1.0) {
                hole.set(x, y, (x + y) % 2 ? odd : even);
            }
        }
    }
}

// The earth around the hole, with specks of darker and lighter soil.
void draw_rim(Canvas& hole) {
    hole.fill_ellipse(kHoleX, kHoleY + 1, 53, 50, kBlack);
    hole.fill_ellipse(kHoleX, kHoleY, 52, 49, kBrown);
    for (int y = 0; y < hole.height(); ++y) {
        for (int x = 0; x < hole.width(); ++x) {
            if (hole.at(x, y) == kBrown && (x * 7 + y * 13) % 23 == 0) {
                hole.set(x, y, (x + y) % 3 ? kRed : kYellow);
            }
        }
    }
}

// The title along the top of the frame, in letters of 5 x 7 pixels.
struct TitleLetter {
    char letter;
    std::array<std::string_view, 7> rows;
};

constexpr std::array<TitleLetter, 9> kTitleLetters = {{
    {'A', {".eee.", "e...e", "e...e", "eeeee", "e...e", "e...e", "e...e"}},
    {'E', {"eeeee", "e....", "e....", "eeee.", "e....", "e....", "eeeee"}},
    {'H', {"e...e", "e...e", "e...e", "eeeee", "e...e", "e...e", "e...e"}},
    {'I', {".eee.", "..e..", "..e..", "..e..", "..e..", "..e..", ".eee."}},
    {'L', {"e....", "e....", "e....", "e....", "e....", "e....", "eeeee"}},
    {'M', {"e...e", "ee.ee", "e.e.e", "e.e.e", "e...e", "e...e", "e...e"}},
    {'P', {"eeee.", "e...e", "e...e", "eeee.", "e....", "e....", "e...."}},
    {'T', {"eeeee", "..e..", "..e..", "..e..", "..e..", "..e..", "..e.."}},
    {'Z', {"eeeee", "....e", "...e.", "..e..", ".e...", "e....", "eeeee"}},
}};
constexpr std::string_view kTitle = "ZAPT THE PLIM";
constexpr int kTitleTop = 5;
constexpr int kTitleAdvance = 7;

void draw_title(Canvas& board) {
    int x = (kScreenWidth - static_cast<int>(kTitle.size()) * kTitleAdvance) / 2;
    for (const char letter : kTitle) {
        for (const TitleLetter& glyph : kTitleLetters) {
            if (glyph.letter == letter) {
                board.draw_art(glyph.rows, x, kTitleTop);
            }
        }
        x += kTitleAdvance;
    }
}

// A small generator of repeatable positions for the lawn's tufts and flowers.
class Scatter {
  public:
    int next(int limit) {
        state_ = state_ * 1103515245u + 12345u;
        return static_cast<int>((state_ >> 16) % static_cast<std::uint32_t>(limit));
    }

  private:
    std::uint32_t state_ = 20240611u;
};

// True when art of this size at (x, y) stays on the lawn and clear of every hole.
bool free_for_art(int x, int y, int width, int height) {
    constexpr int kMargin = 3;
    if (x < kLawnLeft + 2 || y < kLawnTop + 2 || x + width > kLawnRight - 2 ||
        y + height > kLawnBottom - 2) {
        return false;
    }
    auto clear_of = [&](PixelPoint corner) {
        return x + width + kMargin <= corner.x || x >= corner.x + kHoleWidth + kMargin ||
               y + height + kMargin <= corner.y || y >= corner.y + kHoleHeight + 1 + kMargin;
    };
    for (const PixelPoint& stamp : kHoleStamps) {
        if (!clear_of(stamp)) {
            return false;
        }
    }
    return true;
}

void scatter_art(Canvas& board, Scatter& scatter, PixelArt art, int count) {
    const int width = static_cast<int>(art.front().size()) + 1;
    const int height = static_cast<int>(art.size());
    for (int placed = 0, tries = 0; placed < count && tries < count * 50; ++tries) {
        const int x = scatter.next(kScreenWidth);
        const int y = scatter.next(kScreenHeight);
        if (free_for_art(x, y, width, height)) {
            board.draw_art(art, x, y);
            ++placed;
        }
    }
}

}  // namespace

Canvas hole_picture() {
    Canvas hole(kHoleWidth, kHoleHeight, kGreen);
    draw_rim(hole);
    // The hole's black opening, its lower wall in the light, then the glowing floor: yellow
    // at the edge, white in the middle, soft between.
    hole.fill_ellipse(kHoleX, kHoleY, 45, 43, kBlack);
    hole.fill_ellipse(kHoleX + 1, kHoleY + 4, 41, 39, kDarkGrey);
    dither_ring(hole, 37, 35, 39, 37, kDarkGrey, kYellow);
    hole.fill_ellipse(kHoleX, kHoleY + 1, 37, 35, kYellow);
    dither_ring(hole, 29, 27, 33, 31, kYellow, kWhite);
    hole.fill_ellipse(kHoleX, kHoleY + 1, 29, 27, kWhite);
    // Grass growing over the rim.
    hole.draw_art(kGrassTuft, 4, 80);
    hole.draw_art_mirrored(kGrassTuft, 93, 83);
    hole.draw_art(kSmallTuft, 84, 12);
    hole.draw_art(kDaisy, 98, 70);
    return hole;
}

Canvas board_picture() {
    Canvas board(kScreenWidth, kScreenHeight, kBlack);
    board.fill_rectangle(kLawnLeft - kEdge, kLawnTop - kEdge, kLawnRight + kEdge,
                         kLawnBottom + kEdge, kBrown);
    board.fill_rectangle(kLawnLeft, kLawnTop, kLawnRight, kLawnBottom, kGreen);
    draw_title(board);
    Scatter scatter;
    scatter_art(board, scatter, kGrassTuft, 40);
    scatter_art(board, scatter, kSmallTuft, 60);
    scatter_art(board, scatter, kDaisy, 18);
    scatter_art(board, scatter, kPinkFlower, 10);
    scatter_art(board, scatter, kBlueFlower, 10);
    scatter_art(board, scatter, kPebble, 8);
    const Canvas hole = hole_picture();
    board.paste(hole, kHoleCapture.x, kHoleCapture.y);
    for (std::size_t i = 1; i < kHoleStamps.size(); ++i) {
        board.paste(hole, kHoleStamps[i].x, kHoleStamps[i].y);
    }
    return board;
}

}  // namespace plim::pictures
