#pragma once
// The screen as the player sees it: the framebuffer with the mouse pointer composed over it.

#include "platform/machine.h"

namespace plim::platform {

// Composes the pointer image at `position` over `pixels`: each pixel of the 16 x 16 image
// becomes (screen AND screen mask) XOR pointer mask, the mask bit applied to all four bits.
void compose_pointer(Framebuffer& pixels, const PointerShape& shape, PointerPosition position);

// The framebuffer with the pointer composed when it is shown.
Framebuffer visible_screen(const Machine& machine);

}  // namespace plim::platform
