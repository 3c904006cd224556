#pragma once
// HAPPY.PCX: the plim, a round red creature with small eyes and antennae, in the picture's
// bottom-left corner.

#include "canvas.h"

namespace plim::pictures {

// The creature alone, kPlimWidth x kPlimHeight: body colour 12, black details, white around.
Canvas plim_sprite();

// The whole 640 x 480 picture: the plim in the corner, and a large portrait of it.
Canvas plim_picture();

}  // namespace plim::pictures
