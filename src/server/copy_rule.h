#pragma once
// When a game sent is a copy of a stored game of its day: nearly all of its touches hit the same
// holes at the same emulated times as that game's, whatever else of the recording was changed.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace plim::server {

// Two touches of one hole are the same touch when their times lie this close (nanoseconds).
inline constexpr std::int64_t kSameTouchWithin = 5'000'000;
// A game of fewer touches is never taken for a copy.
inline constexpr std::size_t kFewestTouchesOfACopy = 10;

// A stored touch of the game `stored` that is the same as the new game's touch number `touch`.
struct TouchMatch {
    std::size_t touch = 0;
    std::int64_t stored = 0;
};

// The stored game that a game of `touches` touches copies, given every match of its touches: one
// that nine in ten of them, or more, match; of two such, the one matching more, then the earlier.
std::optional<std::int64_t> copied_game(const std::vector<TouchMatch>& matches,
                                        std::size_t touches);

}  // namespace plim::server
