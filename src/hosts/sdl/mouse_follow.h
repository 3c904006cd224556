#pragma once
// After a switch to or from the full screen, until the player moves the mouse, the window moves
// the mouse to the game's pointer at each change of its size, as the picture moves under it. Of
// the moves SDL then reports, which are the window's own, which SDL's repeat of the mouse's last
// place from before the switch, and which the player's.

#include <array>
#include <vector>

namespace plim::sdl {

class MouseFollow {
  public:
    using Point = std::array<int, 2>;  // a window point
    enum class Move {
        Repeated,  // SDL's repeat of the mouse's place before the switch: none of the player's
        Own,       // one of the window's own moves: to the game's pointer's pixel
        Player,    // the player's, which ends the following
    };

    // A switch, the mouse's last move having been to `mouse_at`.
    void switched(Point mouse_at);
    bool following() const { return following_; }
    // The window moved the mouse to `to`; its move may come late, after the next one's.
    void warped(Point to) { warps_.push_back(to); }
    Move moved(Point at);

  private:
    bool following_ = false;
    Point repeated_{};
    std::vector<Point> warps_;
};

}  // namespace plim::sdl
