#include "game/score.h"

#include <array>

#include "letters/big_text.h"
#include "platform/events.h"
#include "services/numbers.h"

namespace plim::game {
namespace {

constexpr std::array<HitRegion, kHoles + 1> kHitRegions = {{
    {},
    {23, 128, 62, 167},
    {175, 280, 62, 167},
    {352, 457, 62, 167},
    {503, 610, 62, 167},
    {23, 128, 190, 296},
    {175, 280, 190, 296},
    {352, 457, 190, 296},
    {503, 610, 190, 296},
    {23, 128, 318, 423},
    {175, 280, 318, 423},
    {352, 457, 318, 423},
    {503, 610, 318, 423},
}};

constexpr std::int16_t kPointsPerHit = 10;

void PlaySweep(services::Services& system) {
    for (float frequency = 1000; frequency <= 1500; frequency += 30) {
        system.tone.play(static_cast<int>(services::round_to_integer(frequency)), 0.1f);
    }
}

}  // namespace

int HoleUnder(float x, float y) {
    int hole = 0;
    for (int k = 1; k <= kHoles; ++k) {
        const HitRegion& region = kHitRegions[static_cast<std::size_t>(k)];
        if (region.left < x && x < region.right && region.top < y && y < region.bottom) {
            hole = k;
        }
    }
    return hole;
}

void CheckHit(services::Services& system, const Board& board, std::int16_t& score) {
    std::int16_t x = 0;
    std::int16_t y = 0;
    system.mouse.MouseGetPosition(x, y);
    // The pointer stays shown: its image never covers the pixel at its hot spot.
    if (system.screen.read_pixel({static_cast<double>(x), static_cast<double>(y)}) != kPlimColour) {
        return;
    }
    const int hole = HoleUnder(x, y);
    if (hole == 0) {
        // The plim's colour outside every hole (a region's border line, the red end of the time
        // bar) is no plim: it scores nothing and hides nothing.
        return;
    }
    score = system.runtime.add(score, kPointsPerHit, "CheckHit");
    system.runtime.record(platform::ScoreEvent{score});
    PlaySweep(system);
    HidePlim(system, board, static_cast<float>(hole));
    ShowScore(system, score);
}

std::string ScoreText(std::int16_t score) { return "Score " + services::number_text(score); }

void ShowScore(services::Services& system, std::int16_t score) {
    const std::string text = ScoreText(score);
    system.screen.line({520, 440}, {600, 465}, 9, services::LineKind::FilledBox);
    letters::DrawBigText(system, text, 2, 15, 1, 440, 415);
}

}  // namespace plim::game
