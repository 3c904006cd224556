/*
 * Places the pointer along a timed, bowed path between two points. reach_time picks a length from
 * the distance and the target's width, reach_moving_at starts a path slightly in the past, and at
 * samples it. Variation comes from the generator passed in; sampling leaves the Reach unchanged.
 */
#include "reach.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace plim::testing {

using platform::Nanoseconds;
using platform::PointerPosition;

PointerPosition Reach::at(Nanoseconds now, hosts::PlayerRandom& random) const {
    if (now >= end()) {
        return to;
    }
    const double t = std::pow(
        std::clamp(static_cast<double>(now - start) / static_cast<double>(length), 0.0, 1.0), skew);
    // At t = 0.5 this is 0.125 * (10 - 7.5 + 1.5) = 0.5, half the way.
    const double s = t * t * t * (10 - 15 * t + 6 * t * t);
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double bow = bend * 4 * s * (1 - s);
    // The tremor grows with the speed: nothing at rest.
    const double tremor = std::sin(std::numbers::pi * t);
    return {
        static_cast<int>(std::lround(from.x + dx * s - dy * bow + tremor * random.normal(0, 0.7))),
        static_cast<int>(std::lround(from.y + dy * s + dx * bow + tremor * random.normal(0, 0.7)))};
}

Reach reach_moving_at(PointerPosition from, PointerPosition to, Nanoseconds now, Nanoseconds length,
                      double bend, double skew) {
    // Early on the profile is about 10 t^3 of the distance: a pixel at t = (1 / 10d)^(1/3).
    const double first_pixel =
        std::pow(std::pow(1 / (10 * std::max(1.0, distance(from, to))), 1.0 / 3), 1 / skew);
    const auto lead =
        static_cast<Nanoseconds>(std::min(first_pixel, 1.0 / 3) * static_cast<double>(length));
    return Reach{
        .from = from, .to = to, .start = now - lead, .length = length, .bend = bend, .skew = skew};
}

double distance(PointerPosition a, PointerPosition b) {
    return std::hypot(static_cast<double>(a.x - b.x), static_cast<double>(a.y - b.y));
}

Nanoseconds reach_time(double distance, double width, Nanoseconds shortest, Nanoseconds longest,
                       hosts::PlayerRandom& random) {
    constexpr double kStartSeconds = 0.12;
    constexpr double kSecondsPerBit = 0.07;
    // Distance 700 and width 100 make 3 bits: 0.12 + 0.21 = 0.33 s before the variation.
    const double seconds = (kStartSeconds + kSecondsPerBit * std::log2(distance / width + 1)) *
                           std::exp(random.normal(0, 0.12));
    return std::clamp(static_cast<Nanoseconds>(seconds * 1e9), shortest, longest);
}

}  // namespace plim::testing
