#pragma once
// A simulated player for demos, soak runs and benchmarks, faster than a person, so that the
// board never ranks it. It sees only the screen: it notices a plim in a hole, reacts in 10 to
// 30 ms (a person needs more than 100), and moves the pointer onto it along a smooth path at a
// human speed, one plim at a time. It looks and moves on a beat of its own, which no device keeps
// and which outlasts a few milliseconds' shift of its moves: its mark. Its choices come from its
// own generator.

#include <cstdint>
#include <optional>
#include <vector>

#include "hosts/common/input.h"
#include "hosts/common/player_random.h"

namespace plim::hosts {

// The simulated player looks and moves only at whole multiples of this emulated time.
inline constexpr platform::Nanoseconds kAutoplayerBeat = 23'000'000;

// What the player knows of the game it plays: the pixel in the middle of each hole where a
// plim's body shows, and the plim's colour.
struct PlayingField {
    std::vector<platform::PointerPosition> hole_centres;
    std::uint8_t plim_colour = 0;
};

class Autoplayer final : public InputSource {
  public:
    Autoplayer(std::uint64_t seed, PlayingField field);

    platform::Nanoseconds next_action(platform::Nanoseconds now) const override;
    std::optional<Input> act(const platform::Machine& machine) override;

  private:
    struct Movement {
        platform::PointerPosition from;
        platform::PointerPosition to;
        platform::Nanoseconds start = 0;
        platform::Nanoseconds length = 0;
        double bend = 0;  // sideways bow of the path, as a fraction of its length
    };

    bool plim_colour_at(const platform::Machine& machine, platform::PointerPosition point) const;
    void look(const platform::Machine& machine, platform::Nanoseconds now);
    std::optional<int> choose_target(platform::PointerPosition pointer,
                                     platform::Nanoseconds now) const;
    void start_movement(const platform::Machine& machine, int hole,
                        platform::PointerPosition pointer, platform::Nanoseconds now);
    static platform::PointerPosition position_along(const Movement& movement,
                                                    platform::Nanoseconds now);

    PlayingField field_;
    PlayerRandom random_;
    platform::Nanoseconds next_look_ = 0;
    // When each hole was first seen holding a plim, and when the player will have reacted to it.
    std::vector<std::optional<platform::Nanoseconds>> noticed_at_;
    std::vector<bool> plim_seen_;
    std::optional<int> target_hole_;
    std::optional<Movement> movement_;
};

}  // namespace plim::hosts
