/*
 * Plays the big-letter shows before and after a game by drawing over the twelve holes and hiding
 * or showing plims there. Hole numbers are floats, which stay exact for such small whole values.
 * Both sequences run to their end inside the call, waits included. The opening one finishes by
 * overwriting the caller's score and game length, so it has to come before play uses them.
 */
#include "game/sequences.h"

#include <cmath>
#include <string>
#include <string_view>

#include "game/phases.h"
#include "letters/big_text.h"
#include "services/numbers.h"
#include "services/second_delay.h"

namespace plim::game {
namespace {

constexpr float kLetterScale = 6;
constexpr float kLetterStyle = 12;
constexpr int kGameOverColour = 1;

// Draws one letter over a hole: top-left at the hole's x + 33, y + 15.
void DrawLetterOverHole(services::Services& system, const Board& board, float hole,
                        std::string_view letter, float colour) {
    const HoleCorner corner = HoleAt(system, board, hole);
    // Both edges pass through a 16-bit integer, which drops any fraction of the corner.
    const auto left = static_cast<std::int16_t>(corner.x + 33);
    const auto top = static_cast<std::int16_t>(corner.y + 15);
    letters::DrawBigText(system, letter,
                         {.scale = kLetterScale, .colour = colour, .style = kLetterStyle},
                         {.left = static_cast<float>(left), .top = static_cast<float>(top)});
}

// One of the colours 1 to 13, drawn anew for each letter.
float RandomLetterColour(services::Services& system) {
    // A draw of 0.5 gives 6.5, cut to 6, then 7. Adding 1 after the cut keeps 0 out.
    return static_cast<float>(trunc(services::Extended{system.random.next()} * 13) + 1);
}

// Each letter of `word` over the holes from `first_hole` on, each after its tone of hole x 100 Hz.
void WriteTitleWord(services::Services& system, const Board& board, std::string_view word,
                    float first_hole) {
    for (float k = first_hole; k < first_hole + static_cast<float>(word.size()); k += 1) {
        // Index into the word: for "THE" from hole 5, k runs 5, 6, 7 and picks letters 0, 1, 2,
        // after tones of 500, 600 and 700 Hz.
        const auto position = static_cast<std::size_t>(services::round_to_integer(k - first_hole));
        system.tone.play(static_cast<int>(services::round_to_integer(services::Extended{k} * 100)),
                         2);
        DrawLetterOverHole(system, board, k, word.substr(position, 1), RandomLetterColour(system));
    }
}

// Four passes of HidePlim over holes 1 to 12.
void ClearBoard(services::Services& system, const Board& board) {
    for (int pass = 0; pass < 4; ++pass) {
        for (float hole = 1; hole <= kHoles; hole += 1) {
            HidePlim(system, board, hole);
        }
    }
}

}  // namespace

void OpeningSequence(services::Services& system, const Board& board, std::int16_t& score,
                     std::int16_t& gameLength) {
    system.runtime.record_phase(kOpeningPhase);
    WriteTitleWord(system, board, "ZAPT", 1);
    WriteTitleWord(system, board, "THE", 5);
    WriteTitleWord(system, board, "PLIM", 9);
    services::WaitSeconds(system.runtime, 1);
    ClearBoard(system, board);
    for (float k = 4; k >= 1; k -= 1) {
        // Takes the second character, as the number text has one character ahead of the digit.
        const std::string digit = services::number_text(k).substr(1, 1);
        DrawLetterOverHole(system, board, k, digit, RandomLetterColour(system));
        // The pitch climbs as the count falls: 1000 - (120 + 500) = 380 Hz for 4, then 410, 440
        // and 470 for 1.
        const auto frequency =
            services::round_to_integer(1000 - (services::Extended{30} * k + 500));
        system.tone.play(static_cast<int>(frequency), 5);
        services::WaitSeconds(system.runtime, 1);
    }
    for (int time = 0; time < 3; ++time) {
        // In the first round the countdown digits have not been cleared yet; the ClearBoard below
        // is the first to go over them.
        WriteTitleWord(system, board, "GO", 10);
        ClearBoard(system, board);
    }
    score = 0;
    gameLength = 90;
}

void GameOverSequence(services::Services& system, const Board& board) {
    system.runtime.record_phase(kGameOverPhase);
    for (int flash = 0; flash < 4; ++flash) {
        for (float hole = 1; hole <= kHoles; hole += 1) {
            HidePlim(system, board, hole);
        }
        for (float hole = 1; hole <= kHoles; hole += 1) {
            ShowPlim(system, board, hole);
        }
    }
    // The last flash ends with plims showing, so they are hidden once more before the letters are
    // drawn.
    for (float hole = 1; hole <= kHoles; hole += 1) {
        HidePlim(system, board, hole);
    }
    constexpr std::string_view kGame = "GAME";
    constexpr std::string_view kOver = "OVER";
    for (float k = 1; k <= 4; k += 1) {
        const auto letter = static_cast<std::size_t>(k - 1);
        DrawLetterOverHole(system, board, k, kGame.substr(letter, 1), kGameOverColour);
    }
    for (float k = 5; k <= 8; k += 1) {
        const auto letter = static_cast<std::size_t>(k - 5);
        DrawLetterOverHole(system, board, k, kOver.substr(letter, 1), kGameOverColour);
    }
    for (float hole = 9; hole <= kHoles; hole += 1) {
        // The wait comes first, so the words stand alone for a second before hole 9 fills, and
        // nothing delays the return after hole 12.
        services::WaitSeconds(system.runtime, 1);
        ShowPlim(system, board, hole);
    }
}

}  // namespace plim::game
