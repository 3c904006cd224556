/*
 * Settles what a run plays by, refusing a request that contradicts its recording before any value
 * is merged.
 */
#include "app/run_plan.h"

#include "hosts/common/daily_clock.h"

namespace plim::app {

std::variant<RunPlan, std::string> plan_run(const hosts::RunRequest& request,
                                            const hosts::Script& script,
                                            const std::string& script_name,
                                            hosts::CalendarDate today,
                                            const hosts::RequestWords& words) {
    if (auto error = hosts::request_error(request, words)) {
        return *std::move(error);
    }
    // The recording's clock line excludes a clock and a day alike, since a day brings its own
    // clock. The message names the day if one was asked for.
    if (script.clock_hundredths && (request.clock_hundredths || request.daily)) {
        return script_name + " starts with its own clock line; leave out " +
               (request.daily ? words.daily : words.clock);
    }
    if (script.header.requests_per_second && request.requests_per_second) {
        return script_name + " says its own speed; leave out " + words.speed;
    }
    // A requested day comes first, with today standing in for a missing date; the recording's day
    // counts only when none is requested.
    const std::optional<hosts::CalendarDate> daily =
        request.daily ? std::optional(request.daily->date.value_or(today)) : script.header.daily;
    // A clock given outright beats the day's clock. With neither, the clock stays empty and is
    // left to the script or the host.
    return RunPlan{
        .clock_hundredths = request.clock_hundredths ? request.clock_hundredths
                            : daily ? std::optional(hosts::daily_clock_hundredths(*daily))
                                    : std::nullopt,
        .daily = daily,
        .requests_per_second = script.header.requests_per_second.value_or(
            request.requests_per_second.value_or(services::kDefaultRequestsPerSecond)),
        .autoplay_seed = request.autoplay_seed,
    };
}

}  // namespace plim::app
