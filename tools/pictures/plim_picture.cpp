#include "plim_picture.h"

#include "colours.h"
#include "screen_layout.h"

namespace plim::pictures {
namespace {

// The body: an ellipse with a black outline. The game's test point lies in its upper left.
constexpr double kBodyCentreX = 45;
constexpr double kBodyCentreY = 48;
constexpr double kBodyRadiusX = 31;
constexpr double kBodyRadiusY = 29;
constexpr double kOutline = 2;

// The eyes: white (the board shows through) with a black outline and a big pupil with a glint.
void draw_eye(Canvas& plim, double centre_x, double centre_y, double look_x) {
    plim.fill_ellipse(centre_x, centre_y, 8.5, 10.5, kBlack);
    plim.fill_ellipse(centre_x, centre_y, 6.8, 8.8, kWhite);
    plim.fill_ellipse(centre_x + look_x, centre_y + 2, 4.6, 6.2, kBlack);
    plim.fill_ellipse(centre_x + look_x - 1.5, centre_y - 1.2, 1.7, 1.9, kWhite);
}

// An open smile: black lips, a dark mouth and a pink tongue.
// clang-format off
constexpr std::string_view kMouth[] = {
    "00..............00",
    ".0000000000000000.",
    ".0444444444444440.",
    "..04444444444440..",
    "..0444dddddd4440..",
    "...044dddddd440...",
    "....00dddddd00....",
    "......000000......",
};
// clang-format on

}  // namespace

Canvas plim_sprite() {
    Canvas plim(kPlimWidth, kPlimHeight, kWhite);
    // Antennae with round black tips.
    plim.draw_line(37, 24, 27, 5, 2.4, kBlack);
    plim.draw_line(53, 24, 63, 5, 2.4, kBlack);
    plim.fill_ellipse(26.5, 4.5, 3.8, 3.8, kBlack);
    plim.fill_ellipse(63.5, 4.5, 3.8, 3.8, kBlack);

    plim.fill_ellipse(kBodyCentreX, kBodyCentreY, kBodyRadiusX + kOutline, kBodyRadiusY + kOutline,
                      kBlack);
    plim.fill_ellipse(kBodyCentreX, kBodyCentreY, kBodyRadiusX, kBodyRadiusY, kLightRed);

    // A shine on the upper left, and pink cheeks: the board's white shows through, or its yellow
    // turns them red like the body.
    plim.fill_ellipse(25.5, 38, 3.2, 4.6, kWhite);
    plim.fill_ellipse(23, 46, 1.5, 1.8, kWhite);
    plim.fill_ellipse(24.5, 63, 4.2, 2.6, kPink);
    plim.fill_ellipse(65.5, 63, 4.2, 2.6, kPink);
    draw_eye(plim, 33, 50, 1.5);
    draw_eye(plim, 57, 50, -1.5);
    plim.draw_art(kMouth, 36, 63);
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
