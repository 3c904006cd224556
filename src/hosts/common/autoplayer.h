#pragma once
// A simulated player for demos, soak runs and benchmarks. It sees only the screen: it notices a
// plim in a hole, reacts after a human reaction time, and moves the pointer onto it along a
// smooth path at a human speed, one plim at a time. Its choices come from its own generator.

#include <array>
#include <cstdint>
#include <optional>
#include <random>

#include "hosts/common/input.h"

namespace plim::hosts {

class Autoplayer final : public InputSource {
  public:
    explicit Autoplayer(std::uint64_t seed);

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

    void look(const platform::Machine& machine, platform::Nanoseconds now);
    std::optional<int> choose_target(platform::PointerPosition pointer,
                                     platform::Nanoseconds now) const;
    void start_movement(const platform::Machine& machine, int hole,
                        platform::PointerPosition pointer, platform::Nanoseconds now);
    static platform::PointerPosition position_along(const Movement& movement,
                                                    platform::Nanoseconds now);

    std::mt19937_64 random_;
    platform::Nanoseconds next_look_ = 0;
    // When each hole was first seen holding a plim, and when the player will have reacted to it.
    std::array<std::optional<platform::Nanoseconds>, 12> noticed_at_{};
    std::array<bool, 12> plim_seen_{};
    std::optional<int> target_hole_;
    std::optional<Movement> movement_;
};

}  // namespace plim::hosts
