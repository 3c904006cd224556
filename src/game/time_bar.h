#pragma once
// The time bar along the bottom of the screen: a slice a pass, 4 pixels further each second.

#include <cstdint>

#include "services/services.h"

namespace plim::game {

// Draws the slice for the time elapsed since `startTime`: colour 11 while ten or more whole
// seconds remain, 12 after.
void DrawTimeBar(services::Services& system, float startTime, std::int16_t gameLength);

}  // namespace plim::game
