/*
 * Plays by pixels alone: act looks at the holes, then hands over to the tap, sweep or mouse
 * routine, which answers with at most one input. The look records for each hole whether a plim
 * shows, when it is reacted to and how often it was tried; tapping and mouse play choose and drop
 * targets by that record, so the look must run first. The times settled_at_ and free_at_ carry
 * waits from one call to the next. Chance comes from one seeded generator, so adding or moving a
 * draw changes what follows for that seed.
 */
#include "person.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "platform/vga.h"

namespace plim::testing {

using platform::Nanoseconds;
using platform::PointerPosition;

namespace {

constexpr Nanoseconds kMillisecond = 1'000'000;
constexpr Nanoseconds kSecond = 1000 * kMillisecond;
constexpr int kTriesAtAPlim = 3;
constexpr double kPlimWidth = 60;       // pixels of the plim's body, for the reach's time
constexpr int kBottomRowFirstHole = 8;  // holes 9 to 12, counted from 0
// The sweep's round: the top row left to right, the middle row back, the bottom row on.
constexpr std::array<int, 12> kSweepRound = {0, 1, 2, 3, 7, 6, 5, 4, 8, 9, 10, 11};

// Where the person looks for a plim in a hole: a square of nine points about its middle, most of
// which show the plim's colour while the plim is there.
constexpr std::array<PointerPosition, 9> kLook = {{
    {-8, -8},
    {0, -8},
    {8, -8},
    {-8, 0},
    {0, 0},
    {8, 0},
    {-8, 8},
    {0, 8},
    {8, 8},
}};

}  // namespace

// Looks come 60 to 125 times a second, about every 16.7 to 8 ms, and the first falls at a random
// point within one interval. Members are initialised in the order of their declaration, so random_
// must stand before sample_interval_, and that before next_sample_.
Person::Person(std::uint64_t seed, hosts::PlayingField field, PointerKind pointer, GameEnd end,
               Manner manner)
    : field_(std::move(field)),
      random_(seed),
      pointer_(pointer),
      end_(end),
      manner_(manner),
      sample_interval_(static_cast<Nanoseconds>(1e9 / random_.uniform(60, 125))),
      next_sample_(random_.integer(0, sample_interval_)),
      holes_(field_.hole_centres.size()) {}

// After the final key press nothing more is due, so the next action is put off for ever.
Nanoseconds Person::next_action(Nanoseconds now) const {
    return pressed_ ? platform::kForever : std::max(now, next_sample_);
}

bool Person::plim_colour_at(const platform::Machine& machine, PointerPosition point) const {
    return platform::Vga::on_screen(point.x, point.y) &&
           machine.vga.pixel(point.x, point.y) == field_.plim_colour;
}

void Person::look(const platform::Machine& machine, Nanoseconds now) {
    // The first move comes at most 400 ms after the plim showed: the plim is seen up to a look
    // after it showed, and the move comes up to a move after the reaction ends.
    const double longest_reaction_ms = 400 - 2.7 * static_cast<double>(sample_interval_) / 1e6;
    int plims = 0;
    for (std::size_t hole = 0; hole < holes_.size(); ++hole) {
        const PointerPosition centre = field_.hole_centres[hole];
        int lit = 0;
        for (const auto& offset : kLook) {
            lit += plim_colour_at(machine, {centre.x + offset.x, centre.y + offset.y});
        }
        const bool plim = lit >= 5;
        Hole& seen = holes_[hole];
        // The reaction is drawn only when a plim appears, not at each look while it stays. The
        // draw is log-normal: one spread above the middle gives 265 x e^0.17, about 314 ms, and in
        // the heavier manner 320 x e^0.4, about 477 ms.
        if (plim && !seen.plim) {
            // Reaction times are skewed: most a little over 250 ms, a few much longer; in the
            // heavier manner most about a third of a second, some near a second.
            const double reaction_ms =
                manner_ == Manner::Heavy
                    ? std::clamp(std::exp(std::log(320.0) + random_.normal(0, 0.4)), 150.0, 900.0)
                    : std::clamp(std::exp(std::log(265.0) + random_.normal(0, 0.17)), 200.0,
                                 longest_reaction_ms);
            seen.react_at = now + static_cast<Nanoseconds>(reaction_ms * kMillisecond);
            seen.tries = 0;
        }
        seen.plim = plim;
        plims += plim;
    }
    // Stays true once every hole has shown a plim at the same look; without it, a bottom row that
    // happened to fill during play would pass for the last picture.
    all_plims_seen_ = all_plims_seen_ || plims == static_cast<int>(holes_.size());
    // The game's last picture: the bottom row's plims under GAME OVER.
    bool last_picture = all_plims_seen_;
    for (std::size_t hole = 0; hole < holes_.size(); ++hole) {
        last_picture = last_picture && holes_[hole].plim == (hole >= kBottomRowFirstHole);
    }
    // The press is timed from the first look at the last picture and cancelled if the picture
    // changes, so a later match draws a fresh delay.
    if (!last_picture) {
        press_at_.reset();
    } else if (!press_at_) {
        press_at_ = now + static_cast<Nanoseconds>(random_.uniform(0.8, 1.5) * kSecond);
    }
}

std::optional<int> Person::choose_target(PointerPosition pointer, Nanoseconds now) const {
    std::optional<int> best;
    for (int hole = 0; hole < static_cast<int>(holes_.size()); ++hole) {
        const Hole& seen = holes_[static_cast<std::size_t>(hole)];
        if (!seen.plim || seen.react_at > now || seen.tries >= kTriesAtAPlim) {
            continue;
        }
        const auto centre = [&](int h) { return field_.hole_centres[static_cast<std::size_t>(h)]; };
        if (!best || distance(pointer, centre(hole)) < distance(pointer, centre(*best))) {
            best = hole;
        }
    }
    return best;
}

// Takes the first of up to five normal draws about the middle that lands on the plim's colour; if
// none does, the hole's middle serves. Inside the braces x is drawn before y, an order the
// language guarantees.
PointerPosition Person::aim_point(const platform::Machine& machine, int hole) {
    // Somewhere on the plim's body, near its middle.
    const PointerPosition centre = field_.hole_centres[static_cast<std::size_t>(hole)];
    const bool sloppy = manner_ == Manner::Heavy && pointer_ == PointerKind::Touch;
    const double spread = sloppy ? 12 : 6;
    const double widest = sloppy ? 30 : 16;
    for (int attempt = 0; attempt < 5; ++attempt) {
        const PointerPosition point{centre.x + static_cast<int>(std::lround(std::clamp(
                                                   random_.normal(0, spread), -widest, widest))),
                                    centre.y + static_cast<int>(std::lround(std::clamp(
                                                   random_.normal(0, spread), -widest, widest)))};
        if (plim_colour_at(machine, point)) {
            return point;
        }
    }
    return centre;
}

PointerPosition Person::start_reach(PointerPosition from, PointerPosition to, Nanoseconds now,
                                    Nanoseconds length) {
    // Drawn in a statement of its own because the order in which function arguments are evaluated
    // is not fixed, and two draws there could swap.
    const double bend = random_.uniform(-0.1, 0.1);
    reach_ = reach_moving_at(from, to, now, length, bend, random_.uniform(0.85, 1.0));
    return reach_->at(now, random_);
}

// Works through its stages in order: a reach under way, a correction due or awaited, the present
// target, a pause, a parked hole, and last a new target. An open reach or correction returns
// early, so the stages after it can rely on there being none.
std::optional<hosts::Input> Person::move_mouse(const platform::Machine& machine, Nanoseconds now) {
    const PointerPosition pointer = machine.mouse.position();
    if (reach_) {
        const PointerPosition at = reach_->at(now, random_);
        if (now >= reach_->end()) {
            reach_.reset();
            if (correction_) {
                correction_at_ = now + random_.integer(40, 90) * kMillisecond;
            } else {
                // The wait of 120 to 220 ms gives a hit time to show before the next aim. free_at_
                // must be set before after_reach, which may replace it with a longer pause.
                settled_at_ = now + random_.integer(120, 220) * kMillisecond;
                free_at_ = now + random_.integer(40, 120) * kMillisecond;
                after_reach(now);
            }
        }
        return at;
    }
    if (correction_ && now >= correction_at_) {
        const PointerPosition back = *correction_;
        // Cleared before the reach starts, so that its end sets the waits instead of scheduling
        // another correction.
        correction_.reset();
        return start_reach(pointer, back, now, random_.integer(100, 180) * kMillisecond);
    }
    if (correction_) {
        return std::nullopt;
    }
    if (target_ && !holes_[static_cast<std::size_t>(*target_)].plim) {
        target_.reset();  // hit, or hidden before the pointer got there
    }
    if (target_ && now >= settled_at_) {
        // On the plim, or near it, without a hit: aim again, or give it up.
        Hole& seen = holes_[static_cast<std::size_t>(*target_)];
        if (seen.tries >= kTriesAtAPlim) {
            target_.reset();
        } else {
            ++seen.tries;
            const PointerPosition to = aim_point(machine, *target_);
            return start_reach(pointer, to, now,
                               reach_time(distance(pointer, to), kPlimWidth, 150 * kMillisecond,
                                          longest_reach(400 * kMillisecond), random_));
        }
        return std::nullopt;
    }
    if (target_) {
        return std::nullopt;
    }
    if (now < free_at_) {
        return idle(pointer, now);
    }
    if (parked_on_) {
        const int hole = *parked_on_;
        parked_on_.reset();
        const PointerPosition to = field_.hole_centres[static_cast<std::size_t>(hole)];
        const auto length = reach_time(distance(pointer, to), kPlimWidth, 150 * kMillisecond,
                                       longest_reach(400 * kMillisecond), random_);
        free_at_ = now + length + static_cast<Nanoseconds>(random_.uniform(1.5, 4) * kSecond);
        return start_reach(pointer, to, now, length);
    }
    target_ = choose_target(pointer, now);
    if (!target_) {
        return idle(pointer, now);
    }
    ++holes_[static_cast<std::size_t>(*target_)].tries;
    const PointerPosition aim = aim_point(machine, *target_);
    const double span = distance(pointer, aim);
    PointerPosition to = aim;
    const bool heavy = manner_ == Manner::Heavy;
    if (span > 60 && random_.uniform(0, 1) < (heavy ? 0.35 : 0.2)) {
        // A little past the plim, then back onto it.
        const double past = (heavy ? random_.uniform(5, 30) : random_.uniform(5, 12)) / span;
        // The draw in pixels has become a fraction of the way: 10 pixels past over a span of 200
        // is 0.05, so from x = 100 to an aim at 300 the pointer goes to 310.
        to = {aim.x + static_cast<int>(std::lround((aim.x - pointer.x) * past)),
              aim.y + static_cast<int>(std::lround((aim.y - pointer.y) * past))};
        correction_ = aim;
    }
    return start_reach(pointer, to, now,
                       reach_time(span, kPlimWidth, 150 * kMillisecond,
                                  longest_reach(400 * kMillisecond), random_));
}

Nanoseconds Person::longest_reach(Nanoseconds plain) const {
    return manner_ == Manner::Heavy ? 700 * kMillisecond : plain;
}

void Person::after_reach(Nanoseconds now) {
    if (manner_ != Manner::Heavy) {
        return;
    }
    // One draw is split into bands: 8 in 100 lead to a pause, the next 8 pick a hole for
    // move_mouse to go to, and the rest change nothing.
    const double chance = random_.uniform(0, 1);
    if (chance < 0.08) {
        free_at_ = now + static_cast<Nanoseconds>(random_.uniform(0.5, 3) * kSecond);
    } else if (chance < 0.16) {
        parked_on_ =
            static_cast<int>(random_.integer(0, static_cast<std::int64_t>(holes_.size()) - 1));
    }
}

std::optional<hosts::Input> Person::idle(PointerPosition pointer, Nanoseconds now) {
    if (manner_ != Manner::Heavy) {
        return std::nullopt;
    }
    // Drawn at each idle look, so at 60 to 125 looks a second the small shake comes about 1.2 to
    // 2.5 times a second, and the longer wander about once in two to four seconds.
    const double chance = random_.uniform(0, 1);
    if (chance < 0.02) {
        return PointerPosition{pointer.x + static_cast<int>(random_.integer(-2, 2)),
                               pointer.y + static_cast<int>(random_.integer(-2, 2))};
    }
    if (chance < 0.024) {
        const double angle = random_.uniform(0, 2 * std::numbers::pi);
        const double span = random_.uniform(20, 80);
        const PointerPosition to{
            std::clamp(pointer.x + static_cast<int>(std::lround(span * std::cos(angle))), 0, 639),
            std::clamp(pointer.y + static_cast<int>(std::lround(span * std::sin(angle))), 0, 479)};
        return start_reach(pointer, to, now, random_.integer(300, 800) * kMillisecond);
    }
    return std::nullopt;
}

// Goes round the holes whether or not a plim shows; each new reach starts from where the pointer
// is when the last one runs out.
std::optional<hosts::Input> Person::sweep(const platform::Machine& machine, Nanoseconds now) {
    const PointerPosition pointer = machine.mouse.position();
    if (reach_ && now < reach_->end()) {
        return reach_->at(now, random_);
    }
    // Round and back: the steps 0 to 11 go along the round, 12 to 23 back along it.
    const std::size_t step = sweep_step_++ % (2 * kSweepRound.size() - 2);
    // The turn is 22 steps long, so neither end is visited twice running: step 11 is the last
    // place of the round, step 12 gives 22 - 12 = 10, step 21 gives 1, and then step 0 starts
    // again.
    const std::size_t along = step < kSweepRound.size() ? step : 2 * kSweepRound.size() - 2 - step;
    const PointerPosition to = field_.hole_centres[static_cast<std::size_t>(kSweepRound[along])];
    return start_reach(pointer, to, now,
                       reach_time(distance(pointer, to), kPlimWidth, 200 * kMillisecond,
                                  400 * kMillisecond, random_));
}

std::optional<hosts::Input> Person::tap(const platform::Machine& machine, Nanoseconds now) {
    if (target_ && !holes_[static_cast<std::size_t>(*target_)].plim) {
        target_.reset();
    }
    if (target_ && now < settled_at_) {
        return std::nullopt;
    }
    if (target_ && holes_[static_cast<std::size_t>(*target_)].tries >= kTriesAtAPlim) {
        target_.reset();
    }
    const PointerPosition pointer = machine.mouse.position();
    if (!target_) {
        if (now < free_at_) {
            return std::nullopt;  // a pause
        }
        target_ = choose_target(pointer, now);
        if (!target_) {
            return std::nullopt;
        }
        // The finger is lifted and brought over in the air before it touches.
        const auto travel =
            reach_time(distance(pointer, field_.hole_centres[static_cast<std::size_t>(*target_)]),
                       kPlimWidth, 120 * kMillisecond, longest_reach(350 * kMillisecond), random_);
        // The travel counts from the last tap, not from now. After a tap at 1000 ms and a travel
        // of 300 ms, a target chosen at 1500 ms is tapped in this same call, while one chosen at
        // 1100 ms waits until 1300.
        free_at_ = last_tap_ + travel;
    }
    if (now < free_at_) {
        return std::nullopt;
    }
    ++holes_[static_cast<std::size_t>(*target_)].tries;
    last_tap_ = now;
    settled_at_ = now + random_.integer(150, 250) * kMillisecond;  // then a second tap
    // May move free_at_ on, which also holds back a second tap at the same plim.
    after_reach(now);
    parked_on_.reset();  // a finger rests off the screen
    return aim_point(machine, *target_);
}

std::optional<hosts::Input> Person::act(const platform::Machine& machine) {
    const Nanoseconds now = machine.timer.now();
    // The moves come unevenly: a quarter of the interval each way, at most.
    const double spread = std::clamp(random_.normal(0, 0.1), -0.25, 0.25);
    // An interval of 10 ms thus puts the next look 7.5 to 12.5 ms away.
    next_sample_ =
        now + static_cast<Nanoseconds>(static_cast<double>(sample_interval_) * (1 + spread));
    look(machine, now);
    if (end_ == GameEnd::Space && press_at_ && now >= *press_at_) {
        pressed_ = true;
        return *platform::key_from_name("space");
    }
    // Touch is tested before the manner, so a finger taps even when the manner is Sweep.
    if (pointer_ == PointerKind::Touch) {
        return tap(machine, now);
    }
    return manner_ == Manner::Sweep ? sweep(machine, now) : move_mouse(machine, now);
}

}  // namespace plim::testing
