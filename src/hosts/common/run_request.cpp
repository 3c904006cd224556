/*
 * Refuses a request that names both a day's game and a clock, in the entry point's own words.
 */
#include "hosts/common/run_request.h"

namespace plim::hosts {

std::optional<std::string> request_error(const RunRequest& request, const RequestWords& words) {
    if (request.daily && request.clock_hundredths) {
        return words.daily + " and " + words.clock + " both set the clock; give one of them";
    }
    return std::nullopt;
}

}  // namespace plim::hosts
