#pragma once
// A few lines of text over the picture that the player sees, never in the machine's screen: what
// the keys do while the PC stands frozen, and after the program's end, centred on the screen; and
// a note of a line near its top, under the title line, that says for a moment what a key of the
// host did. Composed in the screen's colour numbers with the machine's 8 x 16 font, white on a
// black box with a white frame, by every host that shows a picture. The lines are UTF-8: the
// typographer's apostrophe shows as the font's, another character the font lacks as '?', and a
// mark that combines with the letter before it takes no place of its own.

#include <optional>
#include <string>
#include <vector>

#include "hosts/common/best_games.h"
#include "hosts/common/script.h"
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

// How the player points, which the banners' words follow: a mouse clicks beside a keyboard's keys,
// a finger taps and has no keys.
enum class Pointing { Mouse, Touch };

// While the PC stands frozen.
Banner pause_banner(bool sound_on, Pointing pointing = Pointing::Mouse);
// After the program's own end: this game's score and the best (none yet: nothing kept), of the
// day's games when this was one, and the best games kept, this one marked at its place among
// them.
Banner end_banner(int score, std::optional<int> best, Pointing pointing = Pointing::Mouse,
                  bool days_game = false, const BestGames& games = {},
                  std::optional<std::size_t> this_game = std::nullopt);
// Where a replay to watch came from, which says whose game it is as the host knows it: one of
// the player's own kept games, a game of a day's board under the name the board shows, or a
// recording from elsewhere, whose own header is no one's word of who played it.
struct ReplaySource {
    enum class Kind { Recording, Kept, Board };
    Kind kind = Kind::Recording;
    std::string name;  // a board's game: the board's name for it
    friend bool operator==(const ReplaySource&, const ReplaySource&) = default;
};

// Over a replay as it plays: whose game it was, from where it came, with its day or when it was
// played from its recording's header, and the score it ends with; and after its end.
Banner replay_note(const ReplaySource& source, const RecordingHeader& header, int score);
Banner replay_end_banner(const ReplaySource& source, const RecordingHeader& header, int score,
                         Pointing pointing = Pointing::Mouse);
// The note after M: whether the sound is now on.
Banner sound_note(bool sound_on);

// Where `banner` lies on the screen: nothing for no banner.
BannerBox banner_box(const Banner& banner);
// Draws `banner` over `picture`, a screen of colour numbers; gives where it lies.
BannerBox compose_banner(platform::Framebuffer& picture, const Banner& banner);

}  // namespace plim::hosts
