/*
 * Runs the machine's timer in step with the wall clock while handing over input, playing tones,
 * drawing frames and flushing the log. The waiting loop picks the next target, the earlier of the
 * deadline and the next scheduled input, and keep_pace holds the machine back until that target is
 * near enough. Both rest on origin_, the wall moment at which machine time is zero, so start must
 * have set it before anything converts between the two clocks. Events gather in inbox_, from which
 * the host's own keys are taken before the machine gets the rest.
 */
#include "hosts/realtime/paced_host.h"

#include <algorithm>
#include <string>

#include "hosts/realtime/host_keys.h"

namespace plim::realtime {

using platform::kForever;
using platform::Nanoseconds;
using platform::Wake;

PacedHost::PacedHost(Surroundings surroundings, FramePace& frames, PacedInput input,
                     hosts::RunLog& log, std::ostream& out, std::ostream& err, PacingLimits limits,
                     SettingsStore* settings)
    : clock_(surroundings.clock),
      events_(surroundings.events),
      display_(surroundings.display),
      sound_(surroundings.sound),
      input_(std::move(input)),
      log_(log),
      out_(out),
      err_(err),
      limits_(limits),
      frames_(frames),
      note_(sound_, display_, settings),
      standstill_(surroundings, frames_, note_) {}

void PacedHost::run_until(platform::Machine& machine, Nanoseconds deadline, Wake wake) {
    // Only a wait without a deadline that a key can end is logged as a key wait; either way the
    // speaker changes the log returns are queued.
    keep_tones(platform::stops_on_key(wake) && deadline == kForever
                   ? log_.host_event(machine, hosts::KeyWaitEvent{})
                   : log_.take_tones(machine));
    picture_changed_ = true;
    for (;;) {
        if (machine.quit_request) {
            return;
        }
        const Nanoseconds scheduled = input_.schedule.next(machine.timer.now());
        if (!keep_pace(machine, std::min(deadline, scheduled), wake)) {
            return;
        }
        // Input due exactly at the deadline is still handed over, since only a later moment ends
        // the wait here.
        if (scheduled > deadline || scheduled == kForever) {
            machine.timer.advance_to(deadline);
            return;
        }
        // Scripted or generated input, exactly as the headless host hands it over.
        machine.timer.advance_to(scheduled);
        const std::optional<hosts::Input> input = input_.schedule.take(machine);
        if (!input) {
            continue;
        }
        log_.hand_over(machine, *input);
        // A key ends a wait that stops on keys, while a pointer position lets it go on.
        if (std::holds_alternative<platform::Key>(*input) && platform::stops_on_key(wake)) {
            return;
        }
    }
}

// Fixes origin_ once, at the moment the sound started, so that tones and machine time share one
// zero. Until then it gives false, for at most start_hold after the first look.
bool PacedHost::start(Nanoseconds wall) {
    if (origin_) {
        return true;
    }
    if (!first_look_) {
        first_look_ = wall;
    }
    if (const auto moment = sound_.start_moment()) {
        origin_ = *moment;
    } else if (wall - *first_look_ >= limits_.start_hold) {
        origin_ = wall;  // the sound device never started: play on without waiting for it
    } else {
        return false;
    }
    last_world_work_ = wall;
    last_flush_ = wall;
    return true;
}

bool PacedHost::hand_over_arrived(platform::Machine& machine, Nanoseconds reached,
                                  Nanoseconds target, Wake wake) {
    const Nanoseconds now = machine.timer.now();
    // Remembered before the position may be dropped below, so that a standstill still knows where
    // the player points.
    if (inbox_.pointer) {
        player_pointer_ = inbox_.pointer;
    }
    if (inbox_.quit_exit_code) {
        // The program ends when the quit came, as far as this wait goes.
        machine.timer.advance_to(std::clamp(reached, now, std::max(now, target)));
        machine.quit_request = *inbox_.quit_exit_code;
        return true;
    }
    if (!input_.player_moves_pointer || input_.schedule.has_script()) {
        inbox_.pointer.reset();
        inbox_.touched = false;
    }
    // While a script is still running the player's keys are discarded, not saved for later.
    if (!input_.schedule.script_over()) {
        inbox_.keys.clear();
    }
    if ((!inbox_.pointer && inbox_.keys.empty()) || target <= now) {
        return false;  // input goes to a request boundary after now, where a replay puts it too
    }
    // Input lands at least one step after now and no later than the target. With now 100 and
    // target 500, a reached of 90 gives 101 and one of 700 gives 500. The check above guarantees
    // now + 1 <= target, which clamp needs.
    machine.timer.advance_to(std::clamp(reached, now + 1, target));
    if (inbox_.pointer) {
        if (inbox_.touched) {
            log_.pointer_touched();
        }
        log_.hand_over(machine, *inbox_.pointer);
        inbox_.pointer.reset();
        inbox_.touched = false;
        picture_changed_ = true;
    }
    while (!inbox_.keys.empty()) {
        const platform::Key key = inbox_.keys.front();
        inbox_.keys.pop_front();
        log_.hand_over(machine, key);
        // Keys left over stay in the inbox for the next wait.
        if (platform::stops_on_key(wake)) {
            return true;  // one key a call, as a replay hands them over
        }
    }
    return false;
}

Nanoseconds PacedHost::world_work(const platform::Machine& machine, Nanoseconds wall,
                                  Nanoseconds next_wake) {
    last_world_work_ = wall;
    if (!tones_.empty()) {
        sound_.play(tones_, *origin_);
        tones_.clear();
    }
    Nanoseconds frame_wake = kForever;
    if (display_.shown() && (picture_changed_ || display_.needs_repaint())) {
        frame_wake = frames_.present(machine, wall);
        // When the display's refresh does not allow a frame yet, the picture stays marked as
        // changed and the returned moment wakes the wait to try again.
        picture_changed_ = frame_wake != kForever;
    }
    // A long wait is a good time to flush, as nothing else would do so until it ends; otherwise
    // the interval since the last flush decides.
    const bool long_wait = next_wake - wall >= limits_.flush_interval;
    if (log_.unflushed() && (long_wait || wall - last_flush_ >= limits_.flush_interval)) {
        log_.flush();
        last_flush_ = wall;
    }
    return frame_wake;
}

bool PacedHost::keep_pace(platform::Machine& machine, Nanoseconds target, Wake wake) {
    // Short steps skip the clock and the events for a number of requests, as looking at every one
    // would cost more than the step. A target further off than a_step is looked at right away.
    if (--requests_until_look_ > 0 && target - machine.timer.now() <= limits_.a_step) {
        return true;
    }
    requests_until_look_ = limits_.requests_between_looks;
    for (;;) {
        const Nanoseconds wall = clock_.now();
        if (!start(wall)) {
            events_.wait_until(*first_look_ + limits_.start_hold, inbox_);
            if (inbox_.quit_exit_code) {
                machine.quit_request = *inbox_.quit_exit_code;
                return false;
            }
            continue;
        }
        // Host keys go first, so that the pause and sound keys do not reach the machine. After a
        // freeze the wall time read above is stale, hence the new round.
        if (const auto cause = take_host_input(wall, wake)) {
            if (!freeze(machine, *cause)) {
                return false;
            }
            continue;
        }
        if (note_.expire(wall)) {
            picture_changed_ = true;
        }
        // A machine too far behind is not made to catch up. With origin 0, target 1000, wall 5000
        // and a stall limit of 500, the origin moves to 4000 and reached becomes 1000.
        if (target != kForever && wall - *origin_ - target > limits_.stall) {
            origin_ = wall - target;  // the program goes on from where it was
        }
        const Nanoseconds reached = wall - *origin_;
        if (hand_over_arrived(machine, reached, target, wake)) {
            return false;
        }
        const Nanoseconds run_ahead =
            display_.shown() ? limits_.run_ahead : limits_.hidden_run_ahead;
        // With target 100, reached 70 and a run-ahead of 20 the machine waits; once reached is 80
        // it may go on.
        const bool ahead = target == kForever || target - reached > run_ahead;
        if (!ahead) {
            if (wall - last_world_work_ < limits_.busy_look) {
                return true;
            }
            // Keeping up without waiting: the world's work all the same, and a look for events.
            world_work(machine, wall, wall);
            events_.wait_until(wall, inbox_);
            // Input that just came is dealt with in another round before the machine moves on.
            if (!inbox_.quit_exit_code && inbox_.keys.empty() && !inbox_.pointer) {
                return true;
            }
            continue;
        }
        const Nanoseconds resume =
            target == kForever ? kForever : *origin_ + target - limits_.resume_ahead;
        const Nanoseconds frame_wake = world_work(machine, wall, resume);
        events_.wait_until(std::min({resume, frame_wake, note_.deadline()}), inbox_);
    }
}

std::optional<hosts::FreezeCause> PacedHost::take_host_input(Nanoseconds wall, Wake wake) {
    // Where the program waits for a key, Escape is the player's answer like any other key, once
    // the player's keys count.
    const bool escape_pauses = wake != Wake::ForKey || !input_.schedule.script_over();
    std::optional<hosts::FreezeCause> cause;
    // Other keys keep their order. The sound key acts once for each press, so two presses in one
    // batch toggle twice.
    std::erase_if(inbox_.keys, [&](const platform::Key& key) {
        if (escape_pauses && is_key(key, kPauseKey)) {
            cause = hosts::FreezeCause::Key;
            return true;
        }
        if (is_key(key, kSoundKey)) {
            note_.toggle(wall);
            picture_changed_ = true;
            return true;
        }
        return false;
    });
    if (!cause && inbox_.went_away && limits_.freeze_when_away) {
        cause = hosts::FreezeCause::Away;
    }
    // A tap needs both flags: a mouse click alone does not count as a key, nor does a finger that
    // only moves.
    if (wake == Wake::ForKey && inbox_.clicked && inbox_.touched) {
        inbox_.keys.push_back({platform::KeyKind::Ordinary, std::string(kTapKey)});
    }
    inbox_.went_away = false;
    inbox_.clicked = false;
    return cause;
}

// Called only once origin_ is set. The log is flushed before the standstill, which may last long
// or end the program.
bool PacedHost::freeze(platform::Machine& machine, hosts::FreezeCause cause) {
    const Nanoseconds frozen_at = clock_.now();
    sound_.hold_sound();
    keep_tones(log_.host_event(machine, hosts::FrozenEvent{cause}));
    log_.flush();
    last_flush_ = frozen_at;
    if (const auto quit = standstill_.hold(machine, Standstill::State::Frozen, {},
                                           player_position(machine), inbox_)) {
        machine.quit_request = *quit;
        return false;
    }
    if (!restart_sound(machine)) {
        return false;
    }
    // Measured after the sound is back, so its restart counts as frozen time too. With origin 100
    // and a freeze from 400 to 900, the origin becomes 600 and the machine resumes at 300, where
    // it stopped.
    const Nanoseconds frozen = clock_.now() - frozen_at;
    keep_tones(log_.host_event(machine, hosts::ThawedEvent{frozen}));
    *origin_ += frozen;
    last_world_work_ += frozen;
    last_flush_ += frozen;
    sound_.resume_sound(frozen);
    picture_changed_ = true;
    return true;
}

// Gives false only on a quit; a sound device that does not restart within start_hold is no longer
// waited for.
bool PacedHost::restart_sound(platform::Machine& machine) {
    sound_.restart_sound();
    const Nanoseconds asked = clock_.now();
    while (!sound_.sound_restarted() && clock_.now() - asked < limits_.start_hold) {
        events_.wait_until(asked + limits_.start_hold, inbox_);
        if (inbox_.quit_exit_code) {
            machine.quit_request = *inbox_.quit_exit_code;
            return false;
        }
    }
    return true;
}

std::optional<int> PacedHost::wait_after_end(const platform::Machine& machine,
                                             const hosts::Banner& banner) {
    if (log_.unflushed()) {
        log_.flush();
    }
    return standstill_.hold(machine, Standstill::State::Ended, banner, player_position(machine),
                            inbox_);
}

platform::PointerPosition PacedHost::player_position(const platform::Machine& machine) const {
    // Until the player has moved the pointer, the machine's own position stands in.
    return player_pointer_.value_or(machine.mouse.position());
}

// Changes collect here until world_work plays them, because origin_ may not be known yet.
void PacedHost::keep_tones(const std::vector<platform::SpeakerChange>& changes) {
    tones_.insert(tones_.end(), changes.begin(), changes.end());
}

void PacedHost::record(platform::Machine& machine, const platform::Event& event) {
    if (const auto* score = std::get_if<platform::ScoreEvent>(&event)) {
        score_ = score->value;
    }
    keep_tones(log_.event(machine, event));
    hosts::show_on_console(event, out_, err_);
    // The exit is flushed at once, without waiting for the next interval.
    if (std::holds_alternative<platform::ExitEvent>(event)) {
        log_.flush();
    }
}

}  // namespace plim::realtime
