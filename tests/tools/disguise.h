#pragma once
// A recording dressed up as another's: its header lines changed (the pointer a finger, a player's
// name, a time played) and each move shifted by up to 3 pixels and 5 ms each way, in order, as
// one who passes a machine's game off as a person's would.

#include <cstdint>

#include "hosts/common/script.h"

namespace plim::testing {

hosts::Script disguised(hosts::Script script, std::uint64_t seed);

}  // namespace plim::testing
