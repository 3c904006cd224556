/*
 * Plays scheduled input to a machine whose clock it advances itself, jumping from one input to the
 * next until the deadline, a waking key or a quit request. Screenshots are taken in time order on
 * the way, with next_shot_ marking the first one not yet taken. finish belongs after the last
 * run_until, as it uses up the remaining shots and hands over the problems gathered.
 */
#include "hosts/headless/headless_host.h"

#include <algorithm>
#include <iostream>
#include <type_traits>
#include <utility>

#include "hosts/headless/png_writer.h"
#include "platform/frame.h"

namespace plim::headless {

using platform::Nanoseconds;

HeadlessHost::HeadlessHost(hosts::Script script, std::vector<ShotRequest> shots,
                           std::ostream* trace, std::ostream* recording,
                           hosts::RecordingHeader header)
    : input_(std::move(script.inputs)),
      shots_(std::move(shots)),
      log_(trace, recording, std::move(header)) {
    // Shots without a time sort as kForever, behind the timed ones, and shots of equal time keep
    // the order they were given in. next_shot_ relies on this order.
    std::stable_sort(shots_.begin(), shots_.end(), [](const ShotRequest& a, const ShotRequest& b) {
        return a.at.value_or(platform::kForever) < b.at.value_or(platform::kForever);
    });
}

void HeadlessHost::take_shots_due(const platform::Machine& machine, Nanoseconds t) {
    // Stops at the first end shot, which has no time. With shots at 1 s, 2 s and the end, a t of 2
    // s takes two.
    while (next_shot_ < shots_.size() && shots_[next_shot_].at && *shots_[next_shot_].at <= t) {
        const std::string problem = write_png(
            shots_[next_shot_].file, platform::visible_screen(machine), machine.vga.palette());
        if (!problem.empty()) {
            problems_.push_back(problem);
        }
        // A shot that failed counts as taken too, so it is reported once and not tried again.
        ++next_shot_;
    }
}

Nanoseconds HeadlessHost::next_shot_time() const {
    return next_shot_ < shots_.size() ? shots_[next_shot_].at.value_or(platform::kForever)
                                      : platform::kForever;
}

Nanoseconds HeadlessHost::quiet_until(const platform::Machine& machine) const {
    return std::min(input_.next(machine.timer.now()), next_shot_time());
}

void HeadlessHost::run_until(platform::Machine& machine, Nanoseconds deadline,
                             platform::Wake wake) {
    log_.take_tones(machine);
    if (deadline == platform::kForever && !input_.keys_remain()) {
        // Waiting for a key that no script will press: the run ends as a closed window ends it.
        machine.quit_request = 0;
        return;
    }
    while (!machine.quit_request) {
        const Nanoseconds next = input_.next(machine.timer.now());
        // An input due exactly at the deadline is still handed over.
        if (next > deadline || next == platform::kForever) {
            break;
        }
        // Only shots due before the input are taken here, so one due at the same instant shows the
        // screen after it.
        take_shots_due(machine, next - 1);
        machine.timer.advance_to(next);
        const std::optional<hosts::Input> input = input_.take(machine);
        if (!input) {
            continue;
        }
        log_.hand_over(machine, *input);
        // The clock stays at the key's time, short of the deadline, and shots of that instant are
        // taken before the program can act on the key.
        if (std::holds_alternative<platform::Key>(*input) && platform::stops_on_key(wake)) {
            take_shots_due(machine, next);
            return;
        }
    }
    // After a quit request the clock stays where it is, and an endless wait has no time to advance
    // to.
    if (!machine.quit_request && deadline != platform::kForever) {
        take_shots_due(machine, deadline);
        machine.timer.advance_to(deadline);
    }
}

void HeadlessHost::record(platform::Machine& machine, const platform::Event& event) {
    log_.event(machine, event);
    hosts::show_on_console(event, std::cout, std::cerr);
}

std::vector<std::string> HeadlessHost::finish(const platform::Machine& machine) {
    // Timed shots that the program never reached are taken here too, and show its last screen.
    for (; next_shot_ < shots_.size(); ++next_shot_) {
        const std::string problem = write_png(
            shots_[next_shot_].file, platform::visible_screen(machine), machine.vga.palette());
        if (!problem.empty()) {
            problems_.push_back(problem);
        }
    }
    log_.flush();
    return std::exchange(problems_, {});
}

}  // namespace plim::headless
