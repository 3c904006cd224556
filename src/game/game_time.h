#pragma once
// Game time: the seconds between two clock readings, measured so that it survives midnight.

#include "services/numbers.h"

namespace plim::game {

inline constexpr services::Extended kSecondsPerDay = 86400;

// `now` - `earlier`, in extended precision. The clock counts from 0 again at midnight; a game
// that runs across it would see a difference of nearly a day below 0, so a day is added back.
inline services::Extended SecondsSince(float earlier, float now) {
    const services::Extended difference = static_cast<services::Extended>(now) - earlier;
    return difference < 0 ? difference + kSecondsPerDay : difference;
}

}  // namespace plim::game
