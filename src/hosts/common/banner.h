#pragma once
// A few lines of text over the picture that the player sees, never in the machine's screen: what
// the keys do while the PC stands frozen, and after the program's end, centred on the screen; and
// a note of a line near its top, under the title line, that says for a moment what a key of the
// host did. Composed in the screen's colour numbers with the machine's 8 x 16 font, white on a
// black box with a white frame, by every host that shows a picture.

#include <optional>
#include <string>
#include <vector>

#include "platform/vga.h"

namespace plim::hosts {

// Where a banner lies: in the middle of the screen, or near its top as a note.
enum class BannerPlace { Middle, Top };

struct Banner {
    std::vector<std::string> lines;  // none: no banner
    BannerPlace place = BannerPlace::Middle;
    bool shown() const { return !lines.empty(); }
    friend bool operator==(const Banner&, const Banner&) = default;
};

// The part of the screen that a banner covers, in screen pixels.
struct BannerBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const BannerBox&, const BannerBox&) = default;
};

// How the player points, which the banners' words follow: a mouse clicks, a finger taps.
enum class Pointing { Mouse, Touch };

// While the PC stands frozen.
Banner pause_banner(bool sound_on, Pointing pointing = Pointing::Mouse);
// After the program's own end: this game's score and the best (none yet: nothing kept), of the
// day's games when this was one.
Banner end_banner(int score, std::optional<int> best, Pointing pointing = Pointing::Mouse,
                  bool days_game = false);
// The note after M: whether the sound is now on.
Banner sound_note(bool sound_on);

// Where `banner` lies on the screen: nothing for no banner.
BannerBox banner_box(const Banner& banner);
// Draws `banner` over `picture`, a screen of colour numbers; gives where it lies.
BannerBox compose_banner(platform::Framebuffer& picture, const Banner& banner);

}  // namespace plim::hosts
