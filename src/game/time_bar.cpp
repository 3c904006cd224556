/*
 * Paints one slice of the time bar a call and keeps no state: the slices of earlier calls are left
 * alone. The clock is read three times, once for the colour and once for each edge.
 */
#include "game/time_bar.h"

#include <cmath>

#include "game/game_time.h"

namespace plim::game {
namespace {

constexpr int kBarColour = 11;
constexpr int kLastSecondsColour = 12;

// The slice from 4e + 26 to 4e + 30, each edge on its own clock reading.
void DrawSlice(services::Services& system, float startTime, int colour) {
    const float left =
        static_cast<float>(4 * SecondsSince(startTime, system.clock.seconds_since_midnight()) + 26);
    // At 10 seconds the slice runs from 66 to 70; time passing between the two readings widens it.
    const float right =
        static_cast<float>(4 * SecondsSince(startTime, system.clock.seconds_since_midnight()) + 30);
    system.screen.line({left, 443}, {right, 467}, colour, services::LineKind::FilledBox);
}

}  // namespace

void DrawTimeBar(services::Services& system, float startTime, std::int16_t gameLength) {
    const services::Extended elapsed =
        SecondsSince(startTime, system.clock.seconds_since_midnight());
    // With a length of 90, 80 seconds elapsed leaves 10 and colour 11; 80.5 floors to 9 and colour
    // 12.
    const float remaining = static_cast<float>(floor(gameLength - elapsed));
    if (remaining >= 10) {
        DrawSlice(system, startTime, kBarColour);
    }
    if (remaining < 10) {
        DrawSlice(system, startTime, kLastSecondsColour);
    }
}

}  // namespace plim::game
