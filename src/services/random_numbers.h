#pragma once
// The run-time's random numbers: a 24-bit linear congruential generator.

#include <cstdint>

#include "services/numbers.h"
#include "services/runtime.h"

namespace plim::services {

class RandomNumbers {
public:
    static constexpr std::uint32_t kStartState = 327680;

    explicit RandomNumbers(RunTime& runtime) : runtime_(runtime) {}

    // s := (s x 16598013 + 12820163) mod 2^24; the result is s / 2^24, in [0, 1).
    Single next();
    // The upper 16 of the 24 bits of s become the XOR of the double's two most significant
    // 16-bit words.
    void seed(double value);

    std::uint32_t state() const { return state_; }
    void set_state(std::uint32_t state) { state_ = state & 0xFFFFFF; }

private:
    RunTime& runtime_;
    std::uint32_t state_ = kStartState;
};

}  // namespace plim::services
