#include "hosts/realtime/paced_host.h"

#include <algorithm>
#include <string_view>

namespace plim::realtime {

using platform::kForever;
using platform::Nanoseconds;
using platform::Wake;

namespace {

// The host's own keys, by the names the keyboard gives them.
constexpr std::string_view kPauseKey = "escape";
constexpr std::string_view kSoundKey = "m";
constexpr std::string_view kQuitKey = "q";
constexpr std::string_view kPlayAgainKey = "enter";

bool is_key(const platform::Key& key, std::string_view name) {
    return key.kind == platform::KeyKind::Ordinary && key.name == name;
}

}  // namespace

PacedHost::PacedHost(Surroundings surroundings, PacedInput input, hosts::RunLog& log,
                     std::ostream& out, std::ostream& err, PacingLimits limits)
    : clock_(surroundings.clock),
      events_(surroundings.events),
      display_(surroundings.display),
      sound_(surroundings.sound),
      input_(std::move(input)),
      log_(log),
      out_(out),
      err_(err),
      limits_(limits) {}

void PacedHost::run_until(platform::Machine& machine, Nanoseconds deadline, Wake wake) {
    keep_tones(log_.take_tones(machine));
    picture_changed_ = true;
    for (;;) {
        if (machine.quit_request) {
            return;
        }
        const Nanoseconds scheduled = input_.schedule.next(machine.timer.now());
        if (!keep_pace(machine, std::min(deadline, scheduled), wake)) {
            return;
        }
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
        if (std::holds_alternative<platform::Key>(*input) && wake == Wake::OnKeyboard) {
            return;
        }
    }
}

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
    if (inbox_.quit_exit_code) {
        // The program ends when the quit came, as far as this wait goes.
        machine.timer.advance_to(std::clamp(reached, now, std::max(now, target)));
        machine.quit_request = *inbox_.quit_exit_code;
        return true;
    }
    if (!input_.player_moves_pointer || input_.schedule.has_script()) {
        inbox_.pointer.reset();
    }
    if (!input_.schedule.script_over()) {
        inbox_.keys.clear();
    }
    if ((!inbox_.pointer && inbox_.keys.empty()) || target <= now) {
        return false;  // input goes to a request boundary after now, where a replay puts it too
    }
    machine.timer.advance_to(std::clamp(reached, now + 1, target));
    if (inbox_.pointer) {
        log_.hand_over(machine, *inbox_.pointer);
        inbox_.pointer.reset();
        picture_changed_ = true;
    }
    while (!inbox_.keys.empty()) {
        const platform::Key key = inbox_.keys.front();
        inbox_.keys.pop_front();
        log_.hand_over(machine, key);
        if (wake == Wake::OnKeyboard) {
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
        if (wall >= next_frame_) {
            if (display_.present(machine)) {
                // A little less than a period, so that a present that waits for the display's
                // refresh does not miss the next one.
                next_frame_ = wall + display_.frame_period() * 9 / 10;
            }
            picture_changed_ = false;
        } else {
            frame_wake = next_frame_;
        }
    }
    const bool long_wait = next_wake - wall >= limits_.flush_interval;
    if (log_.unflushed() && (long_wait || wall - last_flush_ >= limits_.flush_interval)) {
        log_.flush();
        last_flush_ = wall;
    }
    return frame_wake;
}

bool PacedHost::keep_pace(platform::Machine& machine, Nanoseconds target, Wake wake) {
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
        if (take_host_input()) {
            if (!freeze(machine)) {
                return false;
            }
            continue;
        }
        if (target != kForever && wall - *origin_ - target > limits_.stall) {
            origin_ = wall - target;  // the program goes on from where it was
        }
        const Nanoseconds reached = wall - *origin_;
        if (hand_over_arrived(machine, reached, target, wake)) {
            return false;
        }
        const Nanoseconds run_ahead =
            display_.shown() ? limits_.run_ahead : limits_.hidden_run_ahead;
        const bool ahead = target == kForever || target - reached > run_ahead;
        if (!ahead) {
            if (wall - last_world_work_ < limits_.busy_look) {
                return true;
            }
            // Keeping up without waiting: the world's work all the same, and a look for events.
            world_work(machine, wall, wall);
            events_.wait_until(wall, inbox_);
            if (!inbox_.quit_exit_code && inbox_.keys.empty() && !inbox_.pointer) {
                return true;
            }
            continue;
        }
        const Nanoseconds resume =
            target == kForever ? kForever : *origin_ + target - limits_.resume_ahead;
        const Nanoseconds frame_wake = world_work(machine, wall, resume);
        events_.wait_until(std::min(resume, frame_wake), inbox_);
    }
}

bool PacedHost::take_host_input() {
    bool freeze_now = false;
    std::erase_if(inbox_.keys, [&](const platform::Key& key) {
        if (is_key(key, kPauseKey)) {
            freeze_now = true;
            return true;
        }
        if (is_key(key, kSoundKey)) {
            sound_.set_sound_on(!sound_.sound_on());
            return true;
        }
        return false;
    });
    freeze_now = freeze_now || (inbox_.went_away && limits_.freeze_when_away);
    inbox_.went_away = false;
    inbox_.clicked = false;
    return freeze_now;
}

bool PacedHost::freeze(platform::Machine& machine) {
    const Nanoseconds frozen_at = clock_.now();
    sound_.hold_sound();
    if (log_.unflushed()) {
        log_.flush();
        last_flush_ = frozen_at;
    }
    if (const auto quit = stand_still(machine, Standstill::Frozen, {})) {
        machine.quit_request = *quit;
        return false;
    }
    const Nanoseconds frozen = clock_.now() - frozen_at;
    *origin_ += frozen;
    last_world_work_ += frozen;
    last_flush_ += frozen;
    sound_.resume_sound(frozen);
    picture_changed_ = true;
    return true;
}

std::optional<int> PacedHost::wait_after_end(const platform::Machine& machine,
                                             const hosts::Banner& banner) {
    if (log_.unflushed()) {
        log_.flush();
    }
    return stand_still(machine, Standstill::Ended, banner);
}

std::optional<int> PacedHost::stand_still(const platform::Machine& machine, Standstill state,
                                          const hosts::Banner& end_banner) {
    const auto banner = [&] {
        return state == Standstill::Frozen ? hosts::pause_banner(sound_.sound_on()) : end_banner;
    };
    display_.show_banner(banner());
    bool to_show = true;
    inbox_.keys.clear();
    inbox_.clicked = false;
    for (;;) {
        // A quit may have come with the request to stand still, in the same wait.
        if (inbox_.quit_exit_code) {
            return inbox_.quit_exit_code;
        }
        Nanoseconds wake = kForever;
        if (display_.shown() && (to_show || display_.needs_repaint())) {
            const Nanoseconds wall = clock_.now();
            if (wall >= next_frame_) {
                if (display_.present(machine)) {
                    next_frame_ = wall + display_.frame_period() * 9 / 10;
                }
                to_show = false;
            } else {
                wake = next_frame_;  // the banner once the frame period allows
            }
        }
        events_.wait_until(wake, inbox_);
        bool go_on = inbox_.clicked;
        std::optional<int> quit;
        for (const platform::Key& key : inbox_.keys) {
            if (is_key(key, kSoundKey)) {
                sound_.set_sound_on(!sound_.sound_on());
                display_.show_banner(banner());
                to_show = true;
            } else if (is_key(key, kQuitKey) ||
                       (state == Standstill::Ended && is_key(key, kPauseKey))) {
                quit = 0;
            } else if (key.kind == platform::KeyKind::Ordinary) {
                // Frozen, any key plays on; after the end, Enter plays again.
                go_on = go_on || state == Standstill::Frozen || is_key(key, kPlayAgainKey);
            }
        }
        inbox_.keys.clear();
        inbox_.clicked = false;
        inbox_.went_away = false;
        if (quit) {
            return quit;
        }
        if (go_on) {
            display_.show_banner({});
            return std::nullopt;
        }
    }
}

void PacedHost::keep_tones(const std::vector<platform::SpeakerChange>& changes) {
    tones_.insert(tones_.end(), changes.begin(), changes.end());
}

void PacedHost::record(platform::Machine& machine, const platform::Event& event) {
    if (const auto* score = std::get_if<platform::ScoreEvent>(&event)) {
        score_ = score->value;
    }
    keep_tones(log_.event(machine, event));
    hosts::show_on_console(event, out_, err_);
    if (std::holds_alternative<platform::ExitEvent>(event)) {
        log_.flush();
    }
}

}  // namespace plim::realtime
