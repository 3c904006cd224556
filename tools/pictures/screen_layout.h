#pragma once
// Where the game puts things on the screen, in pixels, as the two pictures must fit them.

#include <array>

namespace plim::pictures {

struct PixelPoint {
    int x = 0;
    int y = 0;
};

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;

// The empty hole as the game captures it from the board and stamps it back.
inline constexpr int kHoleWidth = 111;
inline constexpr int kHoleHeight = 110;
// Where the game stamps each hole's sprite, holes 1 to 12, row by row from the top-left.
inline constexpr std::array<PixelPoint, 12> kHoleStamps = {{
    {20, 57},
    {174, 57},
    {351, 57},
    {501, 57},
    {19, 190},
    {174, 184},
    {350, 186},
    {501, 186},
    {21, 317},
    {172, 314},
    {349, 315},
    {501, 314},
}};
// The capture of the hole sprite starts one row below hole 1's stamp, so the board holds hole 1
// one row lower than its stamps put it; after its first restamp it sits one row higher.
inline constexpr PixelPoint kHoleCapture = {20, 58};

// The plim, stamped with AND at the hole's stamp point plus this offset.
inline constexpr int kPlimWidth = 90;
inline constexpr int kPlimHeight = 88;
inline constexpr PixelPoint kPlimOffset = {9, 10};
// The point of the plim that the game tests for colour 12 to tell whether a hole holds one.
inline constexpr PixelPoint kPlimTestPoint = {36, 35};
// HAPPY.PCX holds the plim in its bottom-left corner.
inline constexpr PixelPoint kPlimInPicture = {0, kScreenHeight - kPlimHeight};

// The strip along the bottom where the game draws the time bar and the score.
inline constexpr int kStripTop = 430;

}  // namespace plim::pictures
