/*
 * Picks the window's whole-number scale from the request and the desktop space left after
 * decorations, with a notice only when the request is cut down.
 */
#include "hosts/sdl/window_size.h"

namespace plim::sdl {

WindowFactor window_factor(std::optional<int> requested, std::optional<picture::Size> usable,
                           picture::Size decorations) {
    if (!usable) {
        return {requested.value_or(1), std::nullopt};
    }
    const int fitting = picture::whole_factor_fitting(
        {usable->width - decorations.width, usable->height - decorations.height});
    if (!requested) {
        return {fitting, std::nullopt};
    }
    // With 1920 x 1080 usable and decorations of 0 x 40, 2 fits: a request for 2 is kept, 3
    // becomes 2 with a notice.
    if (*requested <= fitting) {
        return {*requested, std::nullopt};
    }
    return {fitting, "--scale " + std::to_string(*requested) + " does not fit the desktop (" +
                         std::to_string(usable->width) + " x " + std::to_string(usable->height) +
                         "); using " + std::to_string(fitting)};
}

}  // namespace plim::sdl
