#pragma once
// What a run plays by, from the run's request and the recording it plays: the rules by which the
// two meet, the same for the window, the page and the headless run.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "hosts/common/run_request.h"
#include "hosts/common/script.h"
#include "services/runtime.h"

namespace plim::app {

// What a run plays by: the clock its games start at unless their script says its own, the day's
// game of every game, the speed, and the seed of the simulated player if one plays.
struct RunPlan {
    std::optional<std::int64_t> clock_hundredths;
    std::optional<hosts::CalendarDate> daily;
    std::int64_t requests_per_second = services::kDefaultRequestsPerSecond;
    std::optional<std::uint64_t> autoplay_seed{};
    bool operator==(const RunPlan&) const = default;
};

// The plan of a request that plays `script` (empty when it plays none), called `script_name` in
// the errors, on the local date `today`: the script's clock line and speed line may not meet a
// clock, a day or a speed given beside them; a day's game starts at the day's clock, and a
// script of a day's game makes the run's games that day's.
std::variant<RunPlan, std::string> plan_run(const hosts::RunRequest& request,
                                            const hosts::Script& script,
                                            const std::string& script_name,
                                            hosts::CalendarDate today,
                                            const hosts::RequestWords& words);

}  // namespace plim::app
