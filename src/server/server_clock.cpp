/*
 * Returns the system clock, or a closure that moves its time of day onto a fixed day.
 */
#include "server/server_clock.h"

#include <chrono>

namespace plim::server {

WallClock server_clock(std::optional<hosts::CalendarDate> today) {
    if (!today) {
        return std::chrono::system_clock::now;
    }
    const std::chrono::sys_days day{std::chrono::days(hosts::day_number(*today))};
    return [day] {
        const auto now = std::chrono::system_clock::now();
        // At midnight UTC this jumps back to the start of `day`.
        return day + (now - std::chrono::floor<std::chrono::days>(now));
    };
}

}  // namespace plim::server
