#include "hosts/common/player_random.h"

namespace plim::hosts {

double PlayerRandom::uniform(double low, double high) {
    // The top 53 bits as a fraction in [0, 1): exact in a double.
    constexpr double kUnit = 1.0 / static_cast<double>(std::uint64_t{1} << 53);
    const double fraction = static_cast<double>(engine_() >> 11) * kUnit;
    return low + (high - low) * fraction;
}

std::int64_t PlayerRandom::integer(std::int64_t low, std::int64_t high) {
    // Rejection of the last partial run of values keeps every number equally likely.
    const auto span = static_cast<std::uint64_t>(high - low) + 1;
    const std::uint64_t limit = engine_.max() - engine_.max() % span;
    std::uint64_t draw = engine_();
    while (draw >= limit) {
        draw = engine_();
    }
    return low + static_cast<std::int64_t>(draw % span);
}

double PlayerRandom::normal(double mean, double deviation) {
    double sum = 0;
    for (int i = 0; i < 12; ++i) {
        sum += uniform(0, 1);
    }
    return mean + deviation * (sum - 6);
}

}  // namespace plim::hosts
