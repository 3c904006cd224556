/*
 * Runs the game from a script without a display and reports the score, the plims shown and whether
 * the game was played to its end. play sets up the machine and a BoundedHost, which lets the
 * headless host move time up to the limit and keeps the game's events. PlimLog pairs those events
 * into one record per showing, relying on a score arriving before the event that hides the plim it
 * hit.
 */
#include "replay/replay.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "game/driver.h"
#include "game/phases.h"
#include "hosts/headless/headless_host.h"
#include "services/services.h"

namespace plim::replay {
namespace {

// The plims of the play phase from the program's facts: a score is a hit on the plim that goes
// next (the game takes the hit, then hides that plim), and a plim shown again over itself is the
// same plim.
class PlimLog {
  public:
    void phase(std::string_view name, platform::Nanoseconds now) {
        if (name == game::kPlayPhase) {
            playing_ = true;
        } else if (playing_) {
            playing_ = false;
            // Plims still up when the play phase ends are gone at that moment and stay marked as
            // not hit.
            for (const auto& [hole, index] : shown_) {
                plims_[index].gone_at = now;
            }
            shown_.clear();
        }
    }
    void score(platform::Nanoseconds now) {
        if (playing_) {
            hit_at_ = now;
        }
    }
    void plim(const platform::PlimEvent& event, platform::Nanoseconds now) {
        if (!playing_) {
            return;
        }
        const auto shown = shown_.find(event.hole);
        if (event.shown && shown == shown_.end()) {
            // The map holds an index, since push_back may move the elements. The size before the
            // push is the new plim's index.
            shown_.emplace(event.hole, plims_.size());
            plims_.push_back({.hole = event.hole, .shown_at = now, .gone_at = now, .hit = false});
        } else if (!event.shown && shown != shown_.end()) {
            auto& plim = plims_[shown->second];
            // A pending score makes this a hit and dates the end to the score: scored at 100 and
            // hidden at 130 gives gone_at 100. Without one, gone_at is 130 and hit stays false.
            plim.hit = hit_at_.has_value();
            plim.gone_at = hit_at_.value_or(now);
            shown_.erase(shown);
        }
        // Any plim event during play uses up the pending score, so it cannot be credited to a
        // later plim.
        hit_at_.reset();
    }
    // Moves the list out, so it is meant to be called once, after the run.
    std::vector<ShownPlim> take() { return std::move(plims_); }

  private:
    bool playing_ = false;
    std::vector<ShownPlim> plims_;
    std::map<int, std::size_t> shown_;  // hole to its plim in plims_
    std::optional<platform::Nanoseconds> hit_at_;
};

// The headless host with a stop at the limit, keeping the score, the phases and the plims for
// itself: a replay prints nothing and writes nothing.
class BoundedHost final : public platform::Host {
  public:
    BoundedHost(hosts::Script script, platform::Nanoseconds limit)
        : inner_(std::move(script), {}, nullptr), limit_(limit) {}

    void run_until(platform::Machine& machine, platform::Nanoseconds deadline,
                   platform::Wake wake) override {
        if (machine.timer.now() < limit_) {
            inner_.run_until(machine, deadline, wake);
        }
        // The clock is looked at again because the inner host may just have moved it to the limit.
        if (machine.timer.now() >= limit_) {
            machine.quit_request = 1;
        }
    }
    platform::Nanoseconds quiet_until(const platform::Machine& machine) const override {
        // Capped so that no quiet stretch is reported beyond the limit.
        return std::min(inner_.quiet_until(machine), limit_);
    }

    void record(platform::Machine& machine, const platform::Event& event) override {
        const platform::Nanoseconds now = machine.timer.now();
        if (const auto* score = std::get_if<platform::ScoreEvent>(&event)) {
            // The event carries the score itself, not an increase, so the latest one replaces the
            // former.
            score_ = score->value;
            plims_.score(now);
        } else if (const auto* phase = std::get_if<platform::PhaseEvent>(&event)) {
            final_wait_reached_ = final_wait_reached_ || phase->name == game::kFinalWaitPhase;
            plims_.phase(phase->name, now);
        } else if (const auto* plim = std::get_if<platform::PlimEvent>(&event)) {
            plims_.plim(*plim, now);
        }
    }

    int score() const { return score_; }
    std::vector<ShownPlim> take_plims() { return plims_.take(); }
    bool final_wait_reached() const { return final_wait_reached_; }

  private:
    headless::HeadlessHost inner_;
    platform::Nanoseconds limit_;
    int score_ = 0;
    bool final_wait_reached_ = false;
    PlimLog plims_;
};

}  // namespace

Result play(platform::MachineSetup setup, hosts::Script script, std::int64_t requests_per_second,
            platform::Nanoseconds limit) {
    // The script's clock, if given, overrides the setup's. This must come before both `setup` and
    // `script` are moved away below.
    setup.time_of_day_hundredths = script.clock_hundredths.value_or(setup.time_of_day_hundredths);
    platform::Machine machine(std::move(setup));
    BoundedHost host(std::move(script), limit);
    const services::ProgramEnd end =
        services::run_program_to_end(machine, host, game::run_game, requests_per_second);
    // A game stopped by the limit is not whole, and a clock standing exactly at the limit counts
    // as stopped.
    return {
        .score = host.score(),
        .plims = host.take_plims(),
        .whole_game = end.own_end && host.final_wait_reached() && machine.timer.now() < limit,
    };
}

}  // namespace plim::replay
