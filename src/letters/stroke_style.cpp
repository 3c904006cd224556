/*
 * Checks a style number, then draws one lit sample in that style through the screen's line,
 * circle, pixel and fill operations. Most styles depend on the square alone; the outline, skeleton
 * and lower-right styles also look at the neighbours, so that adjoining squares join into one
 * shape. Several strokes continue from the screen's last point, which makes the order of the
 * drawing calls matter.
 */
#include "letters/stroke_style.h"

#include <cmath>
#include <utility>

namespace plim::letters {

using services::LineKind;
using services::Point;
using services::Screen;

namespace {

// The range check relies on the styles being numbered without gaps between these two.
constexpr int kFirstStyle = static_cast<int>(StrokeStyle::FilledSquare);
constexpr int kLastStyle = static_cast<int>(StrokeStyle::Triangle);

// Draws only the sides that face an unlit neighbour. Two lit squares side by side get no line
// between them, so the samples together trace the letter's contour.
void draw_outline_edges(Screen& screen, const PixelSquare& square, const Neighbours& lit,
                        int colour) {
    if (!lit.left) {
        screen.line(square.top_left(), square.bottom_left(), colour);
    }
    if (!lit.right) {
        screen.line(square.top_right(), square.bottom_right(), colour);
    }
    if (!lit.above) {
        screen.line(square.top_left(), square.top_right(), colour);
    }
    if (!lit.below) {
        screen.line(square.bottom_left(), square.bottom_right(), colour);
    }
}

// Each spoke runs from the centre to the side or corner shared with a lit neighbour, whose own
// spoke comes from the other side to meet it. A sample with no lit neighbours draws nothing.
void draw_skeleton(Screen& screen, const PixelSquare& square, const Neighbours& lit, int colour) {
    const Point centre = square.centre();
    const std::pair<bool, Point> spokes[] = {
        {lit.left, square.left_middle()},       {lit.right, square.right_middle()},
        {lit.above, square.top_middle()},       {lit.below, square.bottom_middle()},
        {lit.above_left, square.top_left()},    {lit.above_right, square.top_right()},
        {lit.below_left, square.bottom_left()}, {lit.below_right, square.bottom_right()},
    };
    for (const auto& [neighbour_lit, end] : spokes) {
        if (neighbour_lit) {
            screen.line(centre, end, colour);
        }
    }
}

void draw_lower_right_edges(Screen& screen, const PixelSquare& square, const Neighbours& lit,
                            int colour) {
    if (!lit.right) {
        screen.line(square.top_right(), square.bottom_right(), colour);
    }
    if (!lit.below) {
        screen.line(square.bottom_left(), square.bottom_right(), colour);
    }
    // This matters when the right and lower neighbours are lit but the diagonal one is not:
    // neither line above is drawn, and this pixel alone marks the inner corner.
    if (!lit.below_right) {
        screen.set_pixel(square.bottom_right(), colour);
    }
}

// At scale 4 a square from 10 to 14 is filled from 11 to 13 and the next from 15 to 17, which
// leaves a gap between them.
void draw_inset_square(Screen& screen, const PixelSquare& square, int colour) {
    // At scale 2 the corners meet in one point, below 2 they cross: the box between them is filled.
    const Point inset_top_left{stored(Extended{square.x.start} + 1),
                               stored(Extended{square.y.start} + 1)};
    const Point inset_bottom_right{stored(Extended{square.x.end} - 1),
                                   stored(Extended{square.y.end} - 1)};
    screen.line(inset_top_left, inset_bottom_right, colour, LineKind::FilledBox);
}

// Each line_to goes on from the end of the line before, so the first three calls must keep their
// order: up to the top middle, down to the bottom right, back to the bottom left. The last line
// adds the square's top side, which the apex touches.
void draw_triangle(Screen& screen, const PixelSquare& square, int colour) {
    screen.line(square.bottom_left(), square.top_middle(), colour);
    screen.line_to(square.bottom_right(), colour);
    screen.line_to(square.bottom_left(), colour);
    screen.line(square.top_left(), square.top_right(), colour);
}

}  // namespace

std::optional<StrokeStyle> stroke_style_of(Single style) {
    // A fraction such as 2.5 differs from its floor, and so does a NaN, which compares unequal to
    // everything. Infinity fails the range test, so the cast below only sees whole numbers from 1
    // to 15.
    if (style != std::floor(style) || style < kFirstStyle || style > kLastStyle) {
        return std::nullopt;
    }
    return static_cast<StrokeStyle>(static_cast<int>(style));
}

void draw_strokes(Screen& screen, const Stroke& stroke, const PixelSquare& square,
                  const Neighbours& lit) {
    const int colour = stroke.colour;
    // These strokes are shared by the single styles and the crosses that combine them.
    const auto falling_diagonal = [&] {
        screen.line(square.top_left(), square.bottom_right(), colour);
    };
    const auto rising_diagonal = [&] {
        screen.line(square.top_right(), square.bottom_left(), colour);
    };
    const auto vertical_bar = [&] {
        screen.line(square.top_middle(), square.bottom_middle(), colour);
    };
    const auto horizontal_bar = [&] {
        screen.line(square.left_middle(), square.right_middle(), colour);
    };
    const auto circle = [&] { screen.circle(square.centre(), stroke.radius, colour); };

    switch (stroke.style) {
        case StrokeStyle::FilledSquare:
            screen.line(square.top_left(), square.bottom_right(), colour, LineKind::FilledBox);
            break;
        case StrokeStyle::SquareOutline:
            screen.line(square.top_left(), square.bottom_right(), colour, LineKind::Box);
            break;
        case StrokeStyle::FallingDiagonal:
            falling_diagonal();
            break;
        case StrokeStyle::RisingDiagonal:
            rising_diagonal();
            break;
        case StrokeStyle::VerticalBar:
            vertical_bar();
            break;
        case StrokeStyle::HorizontalBar:
            horizontal_bar();
            break;
        case StrokeStyle::Cross:
            vertical_bar();
            horizontal_bar();
            break;
        case StrokeStyle::DiagonalCross:
            falling_diagonal();
            rising_diagonal();
            break;
        case StrokeStyle::GlyphOutline:
            draw_outline_edges(screen, square, lit, colour);
            break;
        case StrokeStyle::Skeleton:
            draw_skeleton(screen, square, lit, colour);
            break;
        case StrokeStyle::Circle:
            circle();
            break;
        case StrokeStyle::Disc:
            circle();
            // The fill starts at the last point, which the circle leaves at its centre.
            screen.flood_fill_at_last_point(colour, colour);
            break;
        case StrokeStyle::LowerRightEdges:
            draw_lower_right_edges(screen, square, lit, colour);
            break;
        case StrokeStyle::InsetSquare:
            draw_inset_square(screen, square, colour);
            break;
        case StrokeStyle::Triangle:
            draw_triangle(screen, square, colour);
            break;
    }
}

}  // namespace plim::letters
