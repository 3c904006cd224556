#include "game/score.h"

#include "letters/big_text.h"
#include "services/numbers.h"

namespace plim::game {
namespace {

constexpr std::int16_t kPointsPerHit = 10;

// The score box, cleared over the previous digits, and the score line drawn over it.
constexpr services::Point kScoreBoxTopLeft = {520, 440};
constexpr services::Point kScoreBoxBottomRight = {600, 465};
constexpr int kScoreBoxColour = 9;
constexpr letters::Lettering kScoreLettering = {.scale = 2, .colour = 15, .style = 1};
constexpr letters::TextCorner kScoreLineCorner = {.left = 415, .top = 440};

void PlaySweep(services::Services& system) {
    for (float frequency = 1000; frequency <= 1500; frequency += 30) {
        system.tone.play(static_cast<int>(services::round_to_integer(frequency)), 0.1f);
    }
}

}  // namespace

int HoleUnder(float x, float y) {
    int hole = 0;
    for (int k = 1; k <= kHoles; ++k) {
        const HitRegion& region = kHitRegions[static_cast<std::size_t>(k - 1)];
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
    system.runtime.record_score(score);
    PlaySweep(system);
    HidePlim(system, board, static_cast<float>(hole));
    ShowScore(system, score);
}

std::string ScoreText(std::int16_t score) {
    return "Score " + services::number_text(score);
}

void ShowScore(services::Services& system, std::int16_t score) {
    const std::string text = ScoreText(score);
    system.screen.line(kScoreBoxTopLeft, kScoreBoxBottomRight, kScoreBoxColour,
                       services::LineKind::FilledBox);
    letters::DrawBigText(system, text, kScoreLettering, kScoreLineCorner);
}

}  // namespace plim::game
