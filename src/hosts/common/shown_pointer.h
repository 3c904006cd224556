#pragma once
// Which pointer a host composes over the picture it shows: the machine's, as the machine has it;
// the player's, at the newest position the mouse gave and in the machine's pointer shape, while a
// banner is up and the machine stands still; or none once the program is over, when the desktop's
// cursor is the pointer.

#include "platform/mouse_driver.h"

namespace plim::hosts {

struct ShownPointer {
    enum class Whose { Machine, Player, Nobody };
    Whose whose = Whose::Machine;
    platform::PointerPosition player{};  // where the player's is, when it is the one shown
    friend bool operator==(const ShownPointer&, const ShownPointer&) = default;
};

inline ShownPointer machines_pointer() {
    return {};
}
inline ShownPointer players_pointer(platform::PointerPosition at) {
    return {ShownPointer::Whose::Player, at};
}
inline ShownPointer no_pointer() {
    return {ShownPointer::Whose::Nobody, {}};
}

}  // namespace plim::hosts
