#pragma once
// The score a recording ends with, found by playing it through in virtual time before it is
// watched in real time.

#include <cstdint>

#include "hosts/common/script.h"
#include "platform/machine.h"

namespace plim::app {

// Plays `script` on a machine set up from `setup`, its clock from the script's clock line where it
// has one, at `requests_per_second`.
int replay_score(platform::MachineSetup setup, const hosts::Script& script,
                 std::int64_t requests_per_second);

}  // namespace plim::app
