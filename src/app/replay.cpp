/*
 * Plays a recording through the game in virtual time and reports its score and whether it was one
 * whole game. The bounded host passes the waiting on to a headless host until the limit, and picks
 * the score and the final wait out of the events. The result is read once the program has ended.
 */
#include "app/replay.h"

#include <utility>

#include "game/driver.h"
#include "game/phases.h"
#include "hosts/headless/headless_host.h"
#include "services/services.h"

namespace plim::app {
namespace {

// The headless host with a stop at the limit, keeping the score and the phases for itself: a
// replay prints nothing and writes nothing.
class BoundedHost final : public platform::Host {
  public:
    BoundedHost(hosts::Script script, platform::Nanoseconds limit)
        : inner_(std::move(script), {}, nullptr), limit_(limit) {}

    void run_until(platform::Machine& machine, platform::Nanoseconds deadline,
                   platform::Wake wake) override {
        // At the limit no further time is played.
        if (machine.timer.now() < limit_) {
            inner_.run_until(machine, deadline, wake);
        }
        // Checked again because the wait just played may have reached the limit. The quit request
        // asks the program to end.
        if (machine.timer.now() >= limit_) {
            machine.quit_request = 1;
        }
    }

    // Events stop here and are not handed to the inner host. The last score wins, and the final
    // wait, once reached, stays reached.
    void record(platform::Machine&, const platform::Event& event) override {
        if (const auto* score = std::get_if<platform::ScoreEvent>(&event)) {
            score_ = score->value;
        } else if (const auto* phase = std::get_if<platform::PhaseEvent>(&event)) {
            final_wait_reached_ = final_wait_reached_ || phase->name == game::kFinalWaitPhase;
        }
    }

    int score() const { return score_; }
    bool final_wait_reached() const { return final_wait_reached_; }

  private:
    headless::HeadlessHost inner_;
    platform::Nanoseconds limit_;
    int score_ = 0;
    bool final_wait_reached_ = false;
};

}  // namespace

ReplayResult replay(platform::MachineSetup setup, hosts::Script script,
                    std::int64_t requests_per_second, platform::Nanoseconds limit) {
    // The clock is read before the script is moved into the host, and set before the setup is
    // moved into the machine.
    setup.time_of_day_hundredths = script.clock_hundredths.value_or(setup.time_of_day_hundredths);
    platform::Machine machine(std::move(setup));
    BoundedHost host(std::move(script), limit);
    const services::ProgramEnd end =
        services::run_program_to_end(machine, host, game::run_game, requests_per_second);
    return {
        .score = host.score(),
        .whole_game = end.own_end && host.final_wait_reached() && machine.timer.now() < limit,
    };
}

}  // namespace plim::app
