#pragma once
// Machines at the game, for the tests that the score server refuses them: each watches the
// screen as a person does and goes for the nearest plim it has reacted to.
//   jump: onto each plim a millisecond after it shows, in one move, whatever it was after;
//   fast: reacts in 50 ms and reaches the plim smoothly in 150 ms, moving every 10 ms;
//   teleport: reacts in about 250 ms, as a person does, but the pointer jumps onto the plim.

#include <cstdint>
#include <optional>
#include <vector>

#include "hosts/common/autoplayer.h"
#include "hosts/common/input.h"
#include "hosts/common/player_random.h"
#include "reach.h"

namespace plim::testing {

enum class BotKind { Jump, Fast, Teleport };

class Bot final : public hosts::InputSource {
  public:
    Bot(BotKind kind, std::uint64_t seed, hosts::PlayingField field);

    platform::Nanoseconds next_action(platform::Nanoseconds now) const override;
    std::optional<hosts::Input> act(const platform::Machine& machine) override;

  private:
    struct Manner {
        double reaction_ms = 0;
        double reaction_spread_ms = 0;
        double reach_ms = 0;  // 0: the pointer jumps
        platform::Nanoseconds sample = 0;
    };
    static Manner manner_of(BotKind kind);
    void look(const platform::Machine& machine, platform::Nanoseconds now);
    std::optional<int> ready_target(platform::PointerPosition pointer,
                                    platform::Nanoseconds now) const;

    Manner manner_;
    hosts::PlayingField field_;
    hosts::PlayerRandom random_;
    platform::Nanoseconds next_sample_ = 0;
    std::vector<std::optional<platform::Nanoseconds>> ready_at_;  // a plim there, reacted to then
    std::vector<bool> visited_;  // the pointer went for the plim there
    std::optional<int> target_;
    std::optional<Reach> reach_;
};

}  // namespace plim::testing
