#pragma once
// The simulated player's random draws: the 64-bit Mersenne Twister, which the C++ standard fixes
// to the bit, turned into numbers by arithmetic of our own rather than the library's
// distributions, which differ between C++ libraries. So every build draws the same numbers.

#include <cstdint>
#include <random>

namespace plim::hosts {

class PlayerRandom {
  public:
    explicit PlayerRandom(std::uint64_t seed) : engine_(seed) {}

    // A double in [low, high).
    double uniform(double low, double high);
    // A whole number from low to high, both included.
    std::int64_t integer(std::int64_t low, std::int64_t high);
    // About normal with this mean and standard deviation: the sum of twelve uniform draws,
    // less six (within six deviations of the mean, which a reaction time needs).
    double normal(double mean, double deviation);

  private:
    std::mt19937_64 engine_;
};

}  // namespace plim::hosts
