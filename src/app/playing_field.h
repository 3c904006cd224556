#pragma once
// What the simulated player is told of the game: where the holes' plims show and in what colour.
// Inline, so that every program that runs the game with a simulated player can hand it over.

#include "game/board.h"
#include "game/hole_layout.h"
#include "hosts/common/autoplayer.h"

namespace plim::app {

// Each hole's test point in pixels, holes 1 to 12 in order, and the plim's colour.
inline hosts::PlayingField game_playing_field() {
    hosts::PlayingField field{.hole_centres = {}, .plim_colour = game::kPlimColour};
    for (const services::PixelPoint centre : game::test_point_pixels()) {
        field.hole_centres.push_back({static_cast<int>(centre.x), static_cast<int>(centre.y)});
    }
    return field;
}

}  // namespace plim::app
