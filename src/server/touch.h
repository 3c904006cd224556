#pragma once
// A plim the player's pointer moved onto: the hole and the emulated time of the hit.

#include <cstdint>

namespace plim::server {

struct Touch {
    int hole = 0;
    std::int64_t at_ns = 0;

    friend bool operator==(const Touch&, const Touch&) = default;
};

}  // namespace plim::server
