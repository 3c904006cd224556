/*
 * Plays the game from the screen's pixels alone, by moving the pointer. Each `act` looks at all
 * holes, drops a target whose plim has gone, picks the nearest noticed plim if it has no target,
 * and returns a point on the way there; `next_action` tells when the next look is due. What was
 * seen, the target and the movement carry over from one call to the next. All random draws come
 * from one seeded generator, so adding, removing or reordering a draw changes the rest of the play
 * for a given seed.
 */
#include "hosts/common/autoplayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/vga.h"

namespace plim::hosts {

using platform::Nanoseconds;
using platform::PointerPosition;

namespace {

constexpr Nanoseconds kMillisecond = 1'000'000;
constexpr Nanoseconds kSettleTime = 80 * kMillisecond;  // on the plim but no hit: aim again
constexpr int kJitter = 3;  // pixels the aim misses by, at most, each way

// Points around a hole's centre that the player glances at.
constexpr std::array<PointerPosition, 9> kGlance = {{
    {0, 0},
    {-10, -10},
    {10, -10},
    {-10, 10},
    {10, 10},
    {0, -14},
    {0, 14},
    {-14, 0},
    {14, 0},
}};

double distance(PointerPosition a, PointerPosition b) {
    // The square root of a whole number is correctly rounded in every C++ library.
    const auto dx = static_cast<double>(a.x - b.x);
    const auto dy = static_cast<double>(a.y - b.y);
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

// The sizes are read from `field_`, as `field` has been moved from; `field_` must therefore be
// declared before the two vectors.
Autoplayer::Autoplayer(std::uint64_t seed, PlayingField field)
    : field_(std::move(field)),
      random_(seed),
      noticed_at_(field_.hole_centres.size()),
      plim_seen_(field_.hole_centres.size()) {}

bool Autoplayer::plim_colour_at(const platform::Machine& machine, PointerPosition point) const {
    // The bounds test comes first, so a point off the screen counts as not showing a plim and its
    // pixel is not read.
    return platform::Vga::on_screen(point.x, point.y) &&
           machine.vga.pixel(point.x, point.y) == field_.plim_colour;
}

Nanoseconds Autoplayer::next_action(Nanoseconds now) const {
    return std::max(now, next_look_);
}

void Autoplayer::look(const platform::Machine& machine, Nanoseconds now) {
    for (std::size_t hole = 0; hole < field_.hole_centres.size(); ++hole) {
        const PointerPosition centre = field_.hole_centres[hole];
        int lit = 0;
        for (const auto& offset : kGlance) {
            lit += plim_colour_at(machine, {centre.x + offset.x, centre.y + offset.y});
        }
        // Five of the nine points are enough, so a plim still counts when up to four of them show
        // another colour.
        const bool plim = lit >= 5;
        // The reaction delay is drawn only when a plim first appears; drawing it at each look
        // would keep pushing the time back.
        if (plim && !plim_seen_[hole]) {
            // In milliseconds, held to 10 to 30: a plim seen at 1,000 ms with a delay of 22 can be
            // chosen from 1,022 ms.
            const double delay = std::clamp(random_.normal(20, 5), 10.0, 30.0);
            noticed_at_[hole] = now + static_cast<Nanoseconds>(delay * kMillisecond);
        } else if (!plim) {
            noticed_at_[hole].reset();
        }
        plim_seen_[hole] = plim;
    }
}

std::optional<int> Autoplayer::choose_target(PointerPosition pointer, Nanoseconds now) const {
    std::optional<int> best;
    const auto& centres = field_.hole_centres;
    for (int hole = 0; hole < static_cast<int>(centres.size()); ++hole) {
        const auto& noticed = noticed_at_[static_cast<std::size_t>(hole)];
        if (!noticed || *noticed > now) {
            continue;
        }
        // Strictly nearer, so on a tie the lower hole index wins.
        if (!best || distance(pointer, centres[static_cast<std::size_t>(hole)]) <
                         distance(pointer, centres[static_cast<std::size_t>(*best)])) {
            best = hole;
        }
    }
    return best;
}

void Autoplayer::start_movement(const platform::Machine& machine, int hole, PointerPosition pointer,
                                Nanoseconds now) {
    // Aim at a part of the plim's body that shows its colour.
    const PointerPosition centre = field_.hole_centres[static_cast<std::size_t>(hole)];
    std::vector<PointerPosition> body;
    for (const auto& offset : kGlance) {
        const PointerPosition point{centre.x + offset.x, centre.y + offset.y};
        if (plim_colour_at(machine, point)) {
            body.push_back(point);
        }
    }
    // The centre is a fallback: `act` has just seen at least five lit points on the target, so
    // `body` is not empty when called from there.
    PointerPosition to = centre;
    if (!body.empty()) {
        const auto pick = random_.integer(0, static_cast<std::int64_t>(body.size()) - 1);
        const PointerPosition point = body[static_cast<std::size_t>(pick)];
        const auto jitter_x = static_cast<int>(random_.integer(-kJitter, kJitter));
        const auto jitter_y = static_cast<int>(random_.integer(-kJitter, kJitter));
        to = {point.x + jitter_x, point.y + jitter_y};
    }
    const double speed = random_.uniform(1200, 2000);  // average pixels a second
    // 600 pixels at 1,500 a second take 0.4 s; 150 would take 0.1 s and are stretched to 0.12. The
    // minimum also keeps the length above 0, since `position_along` divides by it.
    const double seconds = std::max(0.12, distance(pointer, to) / speed);
    const double bend = random_.uniform(-0.12, 0.12);
    movement_ = Movement{pointer, to, now, static_cast<Nanoseconds>(seconds * 1e9), bend};
    target_hole_ = hole;
}

PointerPosition Autoplayer::position_along(const Movement& movement, Nanoseconds now) {
    const double t = std::clamp(
        static_cast<double>(now - movement.start) / static_cast<double>(movement.length), 0.0, 1.0);
    // A minimum-jerk profile: starts and stops gently, peaks at 1.875 times the average speed.
    const double s = t * t * t * (10 - 15 * t + 6 * t * t);
    const double dx = movement.to.x - movement.from.x;
    const double dy = movement.to.y - movement.from.y;
    // The sideways bow is 0 at both ends and equals `bend` halfway: a move of 100 pixels to the
    // right with a bend of 0.12 passes 12 pixels below the straight line.
    const double bow = movement.bend * 4 * s * (1 - s);
    return {static_cast<int>(std::lround(movement.from.x + dx * s - dy * bow)),
            static_cast<int>(std::lround(movement.from.y + dy * s + dx * bow))};
}

std::optional<Input> Autoplayer::act(const platform::Machine& machine) {
    const Nanoseconds now = machine.timer.now();
    // The next beat strictly after now, even when now falls exactly on one, so the looks keep to a
    // fixed grid.
    next_look_ = (now / kAutoplayerBeat + 1) * kAutoplayerBeat;
    // Has to come before the target is checked, which relies on a fresh `plim_seen_`.
    look(machine, now);
    const PointerPosition pointer = machine.mouse.position();
    if (target_hole_ && !plim_seen_[static_cast<std::size_t>(*target_hole_)]) {
        target_hole_.reset();  // hit, or hidden before the pointer got there
        movement_.reset();
    }
    const bool arrived_without_a_hit =
        movement_ && now > movement_->start + movement_->length + kSettleTime;
    if (!target_hole_ || arrived_without_a_hit) {
        // An overdue movement keeps its target and is only aimed anew from where the pointer is; a
        // new hole is chosen only when there is no target.
        if (const auto hole = target_hole_ ? target_hole_ : choose_target(pointer, now)) {
            start_movement(machine, *hole, pointer, now);
        }
    }
    if (!movement_) {
        return std::nullopt;
    }
    // A movement begun in this call gives its starting point; one that has ended holds its end
    // point until the plim goes or the aim is renewed.
    return position_along(*movement_, now);
}

}  // namespace plim::hosts
