/*
 * Runs the whole recording on a headless host, with no limit of its own on emulated time, and
 * returns the score that host holds at the end.
 */
#include "app/replay_score.h"

#include "game/driver.h"
#include "hosts/headless/headless_host.h"
#include "services/services.h"

namespace plim::app {

int replay_score(platform::MachineSetup setup, const hosts::Script& script,
                 std::int64_t requests_per_second) {
    setup.time_of_day_hundredths = script.clock_hundredths.value_or(setup.time_of_day_hundredths);
    platform::Machine machine(std::move(setup));
    headless::HeadlessHost host(script, {}, nullptr);
    services::run_program(machine, host, game::run_game, requests_per_second);
    return host.score();
}

}  // namespace plim::app
