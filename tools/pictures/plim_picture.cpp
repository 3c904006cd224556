#include "plim_picture.h"

#include "colours.h"
#include "screen_layout.h"

namespace plim::pictures {
namespace {

// The body: a plain ball of colour 12 as large as the hole's glowing floor allows, so that
// nearly every pixel of the plim that a player can touch scores. It lies wholly on the floor's
// yellow and white, also at hole 1 before its first restamp, when the floor sits a row lower.
constexpr double kBodyCentreX = 45.5;
constexpr double kBodyCentreY = 50;
constexpr double kBodyRadiusX = 34;
constexpr double kBodyRadiusY = 32;

// Antennae: thin black stalks with round tips, reaching out of the hole over its rim.
void draw_antenna(Canvas& plim, double base_x, double tip_x) {
    constexpr double kBaseY = 21;
    constexpr double kTipY = 5;
    plim.draw_line(base_x, kBaseY, tip_x, kTipY, 1.5, kBlack);
    plim.fill_ellipse(tip_x, kTipY, 2.6, 2.6, kBlack);
}

// An eye: a small black oval with a glint, the board's white showing through.
void draw_eye(Canvas& plim, int centre_x, int centre_y) {
    plim.fill_ellipse(centre_x, centre_y, 2.8, 4.2, kBlack);
    plim.set(centre_x - 1, centre_y - 2, kWhite);
}

// clang-format off
// A small smile.
constexpr std::string_view kMouth[] = {
    "0.........0",
    ".0.......0.",
    "..0000000..",
};

// A curl of shine on the upper left: the board's white shows through.
constexpr std::string_view kShine[] = {
    "..ff",
    ".f..",
    "f...",
    "f...",
};

// A rosy cheek: pink stays pink only over the floor's white, which lies under both cheeks.
constexpr std::string_view kCheek[] = {
    ".ddd.",
    "ddddd",
    ".ddd.",
};
// clang-format on

}  // namespace

Canvas plim_sprite() {
    Canvas plim(kPlimWidth, kPlimHeight, kWhite);
    draw_antenna(plim, 36, 28);
    draw_antenna(plim, 55, 63);
    plim.fill_ellipse(kBodyCentreX, kBodyCentreY, kBodyRadiusX, kBodyRadiusY, kLightRed);
    plim.draw_art(kShine, 25, 32);
    draw_eye(plim, 36, 46);
    draw_eye(plim, 55, 46);
    plim.draw_art(kCheek, 27, 53);
    plim.draw_art(kCheek, 60, 53);
    plim.draw_art(kMouth, 40, 56);
    return plim;
}

Canvas plim_picture() {
    Canvas picture(kScreenWidth, kScreenHeight, kWhite);
    const Canvas plim = plim_sprite();
    picture.paste(plim, kPlimInPicture.x, kPlimInPicture.y);
    // A portrait for whoever opens the file by itself.
    constexpr int kPortraitScale = 4;
    picture.paste(plim, (kScreenWidth - kPlimWidth * kPortraitScale) / 2 + kPlimWidth / 2,
                  (kScreenHeight - kPlimHeight * kPortraitScale) / 2, kPortraitScale);
    return picture;
}

}  // namespace plim::pictures
