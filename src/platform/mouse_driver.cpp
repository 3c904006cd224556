/*
 * Holds the default arrow and the two driver calls that must keep a limit: the visibility counter
 * stays at or below 0, and the position stays on the screen.
 */
#include "platform/mouse_driver.h"

#include <algorithm>

#include "platform/vga.h"

namespace plim::platform {

// A plain left-leaning arrow, white with a black edge, tip at the top-left pixel.
const PointerShape kDefaultPointer = {
    .screen_mask = {0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F, 0x003F,
                    0x001F, 0x01FF, 0x10FF, 0x30FF, 0xF87F, 0xF87F, 0xFC3F},
    .pointer_mask = {0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00, 0x7F80,
                     0x7C00, 0x6C00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0000},
    .hot_spot_column = 0,
    .hot_spot_row = 0,
};

// After two hides from the shown state the counter is -2, so one show gives -1, still hidden.
// Extra shows at 0 are not saved up against later hides.
void MouseDriver::show() { visibility_ = std::min(visibility_ + 1, 0); }

void MouseDriver::move_to(PointerPosition position) {
    position_ = {std::clamp(position.x, 0, kScreenWidth - 1),
                 std::clamp(position.y, 0, kScreenHeight - 1)};
}

}  // namespace plim::platform
