/*
 * Forgives lateness whole, not just the excess: by default 12 ms late adds 12 ms of lag, 10 ms
 * none.
 */
#include "hosts/sdl/pacer.h"

namespace plim::sdl {

bool Pacer::forgive_lateness(platform::Nanoseconds wall, platform::Nanoseconds deadline) {
    const platform::Nanoseconds late = reached(wall) - deadline;
    if (late <= limits_.forgiven_after) {
        return false;
    }
    lag_ += late;
    return true;
}

}  // namespace plim::sdl
