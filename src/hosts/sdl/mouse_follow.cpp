#include "hosts/sdl/mouse_follow.h"

#include <algorithm>

namespace plim::sdl {

void MouseFollow::switched(Point mouse_at) {
    if (following_) {
        return;  // the mouse is still where the first switch found it
    }
    following_ = true;
    repeated_ = mouse_at;
    warps_.clear();
}

MouseFollow::Move MouseFollow::moved(Point at) {
    if (!following_) {
        return Move::Player;
    }
    if (at == repeated_) {
        return Move::Repeated;
    }
    if (std::find(warps_.begin(), warps_.end(), at) != warps_.end()) {
        return Move::Own;
    }
    following_ = false;
    return Move::Player;
}

}  // namespace plim::sdl
