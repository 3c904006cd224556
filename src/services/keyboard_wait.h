#pragma once
// Waiting for a key with a time limit.

#include <cstdint>

#include "services/runtime.h"

namespace plim::services {

class KeyboardWait {
public:
    explicit KeyboardWait(RunTime& runtime) : runtime_(runtime) {}

    // Returns at the first key pressed after the call, which stays in the key buffer, or after
    // 18 x seconds + seconds / 5 (rounded) clock ticks; 0 seconds means no time limit.
    void wait_for_key(std::int32_t seconds);

private:
    RunTime& runtime_;
};

}  // namespace plim::services
