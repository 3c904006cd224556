#pragma once
// Measures of rendered sound as a recording would show them: where the level is up and where the
// wave crosses zero.

#include <cstddef>
#include <span>
#include <vector>

namespace plim::testing {

// Where the sound crosses zero in [first, last), in frames, interpolated.
std::vector<double> zero_crossings(std::span<const float> sound, std::size_t first,
                                   std::size_t last);

// A stretch of sound from its first frame at least half `level` to its last, in which no more
// than `bridged` frames in a row lie below (the wave's own edges pass through zero).
struct LoudStretch {
    std::size_t first = 0;
    std::size_t last = 0;
    std::size_t length() const { return last - first; }
};
// The first loud stretch from frame `from` on; empty (first == last == sound's size) when none.
LoudStretch loud_stretch(std::span<const float> sound, std::size_t from, float level,
                         std::size_t bridged = 8);

}  // namespace plim::testing
