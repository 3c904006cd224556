/*
 * Rewrites a recording's header and shakes its pointer moves, drawing everything from one seeded
 * generator so that a seed gives the same result each time.
 */
#include "disguise.h"

#include <algorithm>

#include "hosts/common/player_random.h"

namespace plim::testing {

hosts::Script disguised(hosts::Script script, std::uint64_t seed) {
    constexpr platform::Nanoseconds kTimeJitter = 5'000'000;
    constexpr int kPixelJitter = 3;
    hosts::PlayerRandom random(seed);
    const auto pick = random.integer(0, 2);
    script.header.pointer = pick == 0   ? std::nullopt
                            : pick == 1 ? std::optional(hosts::PointerKind::Mouse)
                                        : std::optional(hosts::PointerKind::Touch);
    script.header.player = "Sam " + std::to_string(random.integer(1, 99));
    // The dereference needs a recording that carries its day, so one without a daily date must not
    // be passed in.
    script.header.played = hosts::DateAndTime{*script.header.daily, 18, 30};
    platform::Nanoseconds last = 0;
    for (auto& input : script.inputs) {
        if (auto* position = std::get_if<platform::PointerPosition>(&input.input)) {
            position->x = std::clamp(
                position->x + static_cast<int>(random.integer(-kPixelJitter, kPixelJitter)), 0,
                639);
            position->y = std::clamp(
                position->y + static_cast<int>(random.integer(-kPixelJitter, kPixelJitter)), 0,
                479);
            input.at += random.integer(-kTimeJitter, kTimeJitter);
        }
        // Jitter can put a move before its predecessor or below zero, so no time may fall under
        // the last one. A move shifted to 105 ms pulls a key at 102 ms up to 105.
        input.at = std::max(input.at, last);
        last = input.at;
    }
    return script;
}

}  // namespace plim::testing
