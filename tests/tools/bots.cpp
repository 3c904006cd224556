/*
 * Plays the game from the screen's pixels alone, with the pace of each kind set by a small table
 * of timings. Each act first looks at every hole and notes when the bot will have reacted to a
 * plim there, then either sends the next point of a reach under way or picks a target. A kind with
 * no reach time sends the hole's middle at once, while the other begins a reach that later acts
 * carry out. Looking must come first, since targets are dropped and chosen by what it noted.
 */
#include "bots.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/vga.h"

namespace plim::testing {

using platform::Nanoseconds;
using platform::PointerPosition;

namespace {

constexpr Nanoseconds kMillisecond = 1'000'000;

// Where a bot looks for a plim in a hole, about its middle.
constexpr std::array<PointerPosition, 5> kLook = {{{0, 0}, {-8, -8}, {8, -8}, {-8, 8}, {8, 8}}};

}  // namespace

Bot::Manner Bot::manner_of(BotKind kind) {
    switch (kind) {
        case BotKind::Jump:
            return {
                .reaction_ms = 1, .reaction_spread_ms = 0, .reach_ms = 0, .sample = kMillisecond};
        case BotKind::Fast:
            return {.reaction_ms = 50,
                    .reaction_spread_ms = 5,
                    .reach_ms = 150,
                    .sample = 10 * kMillisecond};
        case BotKind::Teleport:
            return {.reaction_ms = 250,
                    .reaction_spread_ms = 40,
                    .reach_ms = 0,
                    .sample = 10 * kMillisecond};
    }
    return {};
}

Bot::Bot(BotKind kind, std::uint64_t seed, hosts::PlayingField field)
    : manner_(manner_of(kind)),
      field_(std::move(field)),
      random_(seed),
      ready_at_(field_.hole_centres.size()),
      visited_(field_.hole_centres.size()) {}

Nanoseconds Bot::next_action(Nanoseconds now) const {
    return std::max(now, next_sample_);
}

void Bot::look(const platform::Machine& machine, Nanoseconds now) {
    for (std::size_t hole = 0; hole < field_.hole_centres.size(); ++hole) {
        const PointerPosition centre = field_.hole_centres[hole];
        int lit = 0;
        for (const auto& offset : kLook) {
            const PointerPosition point{centre.x + offset.x, centre.y + offset.y};
            lit += platform::Vga::on_screen(point.x, point.y) &&
                   machine.vga.pixel(point.x, point.y) == field_.plim_colour;
        }
        auto& ready = ready_at_[hole];
        // Fewer than three of the five points lit means no plim; forgetting both the reaction and
        // the visit makes the next plim in this hole count as new.
        if (lit < 3) {
            ready.reset();
            visited_[hole] = false;
        } else if (!ready) {
            // Drawn once per showing, and held to at least 1 ms because a normal draw has no lower
            // bound.
            const double reaction =
                std::max(1.0, random_.normal(manner_.reaction_ms, manner_.reaction_spread_ms));
            ready = now + static_cast<Nanoseconds>(reaction * kMillisecond);
        }
    }
}

std::optional<int> Bot::ready_target(PointerPosition pointer, Nanoseconds now) const {
    // The nearest plim reacted to and not yet gone for; else the nearest reacted to.
    std::optional<int> best;
    const auto centre = [&](int hole) {
        return field_.hole_centres[static_cast<std::size_t>(hole)];
    };
    // Pairs compare their first part first and false comes before true, so an unvisited plim 200
    // pixels off beats a visited one 10 pixels off. On a tie the lower hole stays, as the
    // comparison below is strict.
    const auto rank = [&](int hole) {
        return std::pair(visited_[static_cast<std::size_t>(hole)], distance(pointer, centre(hole)));
    };
    for (int hole = 0; hole < static_cast<int>(ready_at_.size()); ++hole) {
        const auto& ready = ready_at_[static_cast<std::size_t>(hole)];
        if (ready && *ready <= now && (!best || rank(hole) < rank(*best))) {
            best = hole;
        }
    }
    return best;
}

std::optional<hosts::Input> Bot::act(const platform::Machine& machine) {
    const Nanoseconds now = machine.timer.now();
    next_sample_ = now + manner_.sample;
    look(machine, now);
    if (reach_) {
        const PointerPosition at = reach_->at(now, random_);
        if (now >= reach_->end()) {
            reach_.reset();
        }
        return at;
    }
    if (target_ && !ready_at_[static_cast<std::size_t>(*target_)]) {
        target_.reset();  // hit, or hidden before the pointer got there
    }
    // A jump goes for each plim as soon as the bot has reacted to it; a reach is finished and
    // its hit waited for first.
    const bool jumps = manner_.reach_ms == 0;
    if (target_ && !jumps) {
        return std::nullopt;
    }
    const PointerPosition pointer = machine.mouse.position();
    const auto next = ready_target(pointer, now);
    // With the target unchanged there is nothing to send, so a jumper stays put until the plim
    // goes or another ranks first.
    if (!next || next == target_) {
        return std::nullopt;
    }
    target_ = next;
    visited_[static_cast<std::size_t>(*next)] = true;
    const PointerPosition to = field_.hole_centres[static_cast<std::size_t>(*next)];
    if (jumps) {
        return to;
    }
    reach_ = Reach{.from = pointer,
                   .to = to,
                   .start = now,
                   .length = static_cast<Nanoseconds>(manner_.reach_ms * kMillisecond),
                   .bend = 0,
                   .skew = 1};
    // The first point goes out at the next sample, 10 ms on; the reach then takes about 15 samples
    // for its 150 ms.
    return std::nullopt;
}

}  // namespace plim::testing
