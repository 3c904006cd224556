#include "server/person_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace plim::server {
namespace {

using platform::Nanoseconds;
using platform::PointerPosition;

struct Sample {
    Nanoseconds at = 0;
    PointerPosition position;
};

double distance(PointerPosition a, PointerPosition b) {
    return std::hypot(static_cast<double>(a.x - b.x), static_cast<double>(a.y - b.y));
}

// The pointer's moves in order, after where it stands when the program starts.
std::vector<Sample> pointer_path(const std::vector<hosts::TimedInput>& inputs) {
    std::vector<Sample> path{{0, PointerPosition{}}};
    for (const auto& input : inputs) {
        if (const auto* position = std::get_if<PointerPosition>(&input.input)) {
            path.push_back({input.at, *position});
        }
    }
    return path;
}

// The first sample after `at`; the one before it is where the pointer stands at `at`.
std::vector<Sample>::const_iterator after(const std::vector<Sample>& path, Nanoseconds at) {
    return std::upper_bound(path.begin() + 1, path.end(), at,
                            [](Nanoseconds t, const Sample& sample) { return t < sample.at; });
}

// How long after the plim showed the pointer began its final approach to it, if it counts. The
// final approach is the stretch back from the hit, from the showing on, for as long as the pointer
// was (within a wobble) no nearer to where it hit than it was later: a place nearer means that it
// went away after that. It begins with the first move after the last place in it as far as the
// farthest. It counts when the pointer rested where the plim found it from a while before the
// showing until then and hit no other plim on the way: a pointer that was moving (coming closer
// already, sweeping along, busy with another plim), that came from the hole itself or that never
// moved tells nothing of a reaction.
std::optional<Nanoseconds> reaction_to(const std::vector<Sample>& path,
                                       const std::vector<replay::ShownPlim>& plims,
                                       const replay::ShownPlim& plim,
                                       const PersonThresholds& thresholds) {
    const auto first_move = after(path, plim.shown_at);
    const auto end = after(path, plim.gone_at);
    if (first_move == end) {
        return std::nullopt;
    }
    const PointerPosition hit = std::prev(end)->position;
    const auto far = [&](const Sample& sample) { return distance(sample.position, hit); };
    const auto at_show = std::prev(first_move);
    auto region = std::prev(end);
    double farthest = 0;
    while (region != at_show && far(*std::prev(region)) >= farthest - thresholds.wobble_px) {
        --region;
        farthest = std::max(farthest, far(*region));
    }
    if (farthest < thresholds.near_px) {
        return std::nullopt;
    }
    auto last_far = std::prev(end);
    while (far(*last_far) < farthest - thresholds.wobble_px) {
        --last_far;
    }
    const auto start = std::next(last_far);
    const auto still = [&](const Sample& sample) {
        return distance(sample.position, at_show->position) < thresholds.wobble_px;
    };
    const bool rested =
        std::all_of(std::prev(after(path, plim.shown_at - thresholds.settle)), start, still);
    const bool hit_another = std::any_of(plims.begin(), plims.end(), [&](const auto& other) {
        return other.hit && other.gone_at >= start->at && other.gone_at < plim.gone_at;
    });
    if (!rested || hit_another) {
        return std::nullopt;
    }
    return start->at - plim.shown_at;
}

}  // namespace

PersonFigures person_figures(const std::vector<hosts::TimedInput>& inputs,
                             const std::vector<replay::ShownPlim>& plims,
                             const PersonThresholds& thresholds) {
    const std::vector<Sample> path = pointer_path(inputs);
    PersonFigures figures;
    for (const auto& plim : plims) {
        if (!plim.hit) {
            continue;
        }
        if (const auto reaction = reaction_to(path, plims, plim, thresholds)) {
            figures.reactions.push_back(*reaction);
            figures.fast_touches += *reaction < thresholds.fastest_reaction;
        }
    }
    for (std::size_t i = 1; i < path.size(); ++i) {
        ++figures.moves;
        const Nanoseconds off_beat = path[i].at % hosts::kAutoplayerBeat;
        figures.on_beat +=
            std::min(off_beat, hosts::kAutoplayerBeat - off_beat) <= thresholds.beat_tolerance;
        if (i >= 2) {
            figures.jumps += distance(path[i - 1].position, path[i].position) >= thresholds.jump_px;
        }
    }
    return figures;
}

std::optional<std::string> not_a_person(const PersonFigures& figures,
                                        std::optional<hosts::PointerKind> pointer,
                                        const PersonThresholds& thresholds) {
    if (figures.moves >= thresholds.beat_moves &&
        figures.on_beat * 10 >= figures.moves * thresholds.beat_tenths) {
        return "its moves keep the beat of the game's own simulated player";
    }
    const auto counted = static_cast<int>(figures.reactions.size());
    if (figures.fast_touches >= thresholds.fast_touches &&
        figures.fast_touches * thresholds.fast_share_inverse >= counted) {
        return std::to_string(figures.fast_touches) + " of " + std::to_string(counted) +
               " plims were reached sooner than a person reacts";
    }
    if (pointer.value_or(hosts::PointerKind::Mouse) == hosts::PointerKind::Mouse &&
        figures.jumps >= thresholds.jumps) {
        return "the mouse jumped across the screen " + std::to_string(figures.jumps) +
               " times, as no hand moves one";
    }
    return std::nullopt;
}

}  // namespace plim::server
