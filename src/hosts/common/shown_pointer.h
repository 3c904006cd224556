#pragma once
// Which pointer a host composes over the picture it shows: the machine's, as the machine has it;
// the player's, at the newest position the mouse gave and in the machine's pointer shape, while a
// banner is up and the machine stands still; or none once the program is over, when the desktop's
// cursor is the pointer.

#include <optional>

#include "platform/mouse_driver.h"

namespace plim::hosts {

struct ShownPointer {
    enum class Whose { Machine, Player, Nobody };
    Whose whose = Whose::Machine;
    platform::PointerPosition player{};  // where the player's is, when it is the one shown
    friend bool operator==(const ShownPointer&, const ShownPointer&) = default;
};

// Where `pointer` is shown, given whether the machine shows its own (`machine_visible`) and where
// (`machine_at`); none when no pointer is shown.
inline std::optional<platform::PointerPosition> shown_at(const ShownPointer& pointer,
                                                         bool machine_visible,
                                                         platform::PointerPosition machine_at) {
    switch (pointer.whose) {
        case ShownPointer::Whose::Player:
            return pointer.player;
        case ShownPointer::Whose::Machine:
            return machine_visible ? std::optional(machine_at) : std::nullopt;
        case ShownPointer::Whose::Nobody:
            break;
    }
    return std::nullopt;
}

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
