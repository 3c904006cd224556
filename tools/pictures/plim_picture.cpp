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
constexpr std::string_view kMouth[] = {
    "00..............00", "0000000000000000.0", ".0444444444444440.",
    ".04444444444444400", "..044444444444440.", "..00444ddddd4440..",
    "...0044ddddddd00..", ".....00ddddd00....", ".......00000......",
};

}  // namespace

Canvas plim_sprite() {
    Canvas plim(kPlimWidth, kPlimHeight, kWhite);
    // Antennae with round black tips.
    plim.draw_line(37, 24, 29, 8, 2.4, kBlack);
    plim.draw_line(53, 24, 61, 8, 2.4, kBlack);
    plim.fill_ellipse(28.5, 7.5, 4, 4, kBlack);
    plim.fill_ellipse(61.5, 7.5, 4, 4, kBlack);

    plim.fill_ellipse(kBodyCentreX, kBodyCentreY, kBodyRadiusX + kOutline, kBodyRadiusY + kOutline,
                      kBlack);
    plim.fill_ellipse(kBodyCentreX, kBodyCentreY, kBodyRadiusX, kBodyRadiusY, kLightRed);

    // A shine on the upper left, and pink cheeks: the board's white shows through, or its yellow
    // turns them red like the body.
    plim.fill_ellipse(24, 36, 3.2, 4.6, kWhite);
    plim.fill_ellipse(21.5, 44, 1.5, 1.8, kWhite);
    plim.fill_ellipse(22, 62, 5, 3, kPink);
    plim.fill_ellipse(68, 62, 5, 3, kPink);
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
