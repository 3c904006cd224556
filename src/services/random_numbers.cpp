#include "services/random_numbers.h"

#include <bit>

namespace plim::services {

Single RandomNumbers::next() {
    return runtime_.request([&] {
        state_ = static_cast<std::uint32_t>((std::uint64_t{state_} * 16598013 + 12820163) & 0xFFFFFF);
        return static_cast<Single>(state_) / static_cast<Single>(1 << 24);
    });
}

void RandomNumbers::seed(double value) {
    runtime_.request([&] {
        const auto bits = std::bit_cast<std::uint64_t>(value);
        const auto mixed = static_cast<std::uint32_t>(((bits >> 48) ^ (bits >> 32)) & 0xFFFF);
        state_ = (state_ & 0xFF) | (mixed << 8);
        runtime_.record(platform::SeedEvent{value});
    });
}

}  // namespace plim::services
