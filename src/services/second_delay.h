#pragma once
// The delay of whole seconds counted on the PC's clock tick: 18 ticks a unit.

#include <cstdint>

#include "services/runtime.h"

namespace plim::services {

// Holds the program for `count` units of 18 changes of the tick counter's low byte; the first
// change is the next tick, so a unit lasts between 17 and 18 tick periods. 0 returns at once.
// Nothing else runs meanwhile, and a Ctrl+Break takes effect only after it.
void WaitSeconds(RunTime& runtime, std::uint16_t count);

}  // namespace plim::services
