/*
 * Steps a 24-bit state for each number and folds a double into its upper bits when seeding.
 */
#include "services/random_numbers.h"

#include <cstring>

namespace plim::services {

Single RandomNumbers::next() {
    return runtime_.request([&] {
        state_ =
            static_cast<std::uint32_t>((std::uint64_t{state_} * 16598013 + 12820163) & 0xFFFFFF);
        return static_cast<Single>(state_) / static_cast<Single>(1 << 24);
    });
}

void RandomNumbers::seed(double value) {
    runtime_.request([&] {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        const auto mixed = static_cast<std::uint32_t>(((bits >> 48) ^ (bits >> 32)) & 0xFFFF);
        // The low 8 bits survive, so equal seeds repeat a sequence only if the low bytes were
        // equal too.
        state_ = (state_ & 0xFF) | (mixed << 8);
        runtime_.record_seed(value);
    });
}

}  // namespace plim::services
