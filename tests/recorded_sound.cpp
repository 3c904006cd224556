/*
 * Measures rendered sound frame by frame without keeping state: sign changes become fractional
 * frame positions, and a walk from the first loud frame over short dips finds the last.
 */
#include "recorded_sound.h"

#include <cmath>

namespace plim::testing {

std::vector<double> zero_crossings(std::span<const float> sound, std::size_t first,
                                   std::size_t last) {
    std::vector<double> crossings;
    for (std::size_t n = first; n + 1 < last && n + 1 < sound.size(); ++n) {
        if ((sound[n] < 0) != (sound[n + 1] < 0)) {
            // A straight line between the two samples gives the fraction: 0.5 at frame 10 and -0.5
            // at frame 11 cross at 10.5.
            crossings.push_back(static_cast<double>(n) + sound[n] / (sound[n] - sound[n + 1]));
        }
    }
    return crossings;
}

LoudStretch loud_stretch(std::span<const float> sound, std::size_t from, float level,
                         std::size_t bridged) {
    const auto loud = [&](std::size_t n) { return std::abs(sound[n]) >= level / 2; };
    std::size_t first = from;
    while (first < sound.size() && !loud(first)) {
        ++first;
    }
    if (first == sound.size()) {
        return {first, first};
    }
    std::size_t last = first;
    // The limit moves with `last`: with 8 bridged and `last` at 100, frame 109 can still extend
    // the stretch.
    for (std::size_t n = first + 1; n < sound.size() && n <= last + bridged + 1; ++n) {
        if (loud(n)) {
            last = n;
        }
    }
    return {first, last};
}

}  // namespace plim::testing
