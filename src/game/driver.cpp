/*
 * Runs one game from the set-up screen to the end of the program. StartUp prepares the board and
 * lets the opening set the score and game length; PlayMainLoop then polls the clock, changes plims
 * at random, checks for hits and redraws the time bar until time is up. Random draws come from one
 * shared generator, so adding, dropping or reordering a draw changes what follows for a given
 * seed.
 */
#include "game/driver.h"

#include <cmath>

#include "game/game_time.h"
#include "game/phases.h"
#include "game/score.h"
#include "game/sequences.h"
#include "game/time_bar.h"

namespace plim::game {
namespace {

constexpr services::Extended kTickInterval = 0.5L;
constexpr std::int32_t kFinalWaitSeconds = 200;

// The floor of (next random number x n): a whole number 0 to n - 1, held as a real.
float DrawBelow(services::Services& system, float n) {
    // With n = 3, a random number of 0.5 gives 1.5 and so 1.
    return static_cast<float>(floor(static_cast<services::Extended>(system.random.next()) * n));
}

// At a pop-up tick a plim vanishes with probability 1/3 and one appears with probability 1/5,
// the hide first.
void PopUpTick(services::Services& system, const Board& board) {
    // The hole is drawn only when the roll is 1: 0.4 x 3 gives 1, then 0.95 x 12 gives 11, so hole
    // 12 is hidden. If both halves pick the same hole, it ends up showing a plim.
    const float hideRoll = DrawBelow(system, 3);
    if (hideRoll == 1) {
        const float hideHole = DrawBelow(system, 12) + 1;
        HidePlim(system, board, hideHole);
    }
    const float showRoll = DrawBelow(system, 5);
    if (showRoll == 1) {
        const float showHole = DrawBelow(system, 12) + 1;
        ShowPlim(system, board, showHole);
    }
}

// About once in 5000 passes each: every hole shows a plim with probability one half, or all
// are hidden.
void ShowAllEvent(services::Services& system, const Board& board) {
    if (DrawBelow(system, 5000) == 1) {
        for (float showHole = 1; showHole <= kHoles; showHole += 1) {
            // Each hole makes its own draw, and one that draws 0.5 or less keeps whatever it
            // shows.
            if (system.random.next() > 0.5f) {
                ShowPlim(system, board, showHole);
            }
        }
    }
}

void HideAllEvent(services::Services& system, const Board& board) {
    if (DrawBelow(system, 5000) == 1) {
        for (float hideHole = 1; hideHole <= kHoles; hideHole += 1) {
            HidePlim(system, board, hideHole);
        }
    }
}

}  // namespace

bool PlayGoesOn(float startTime, float now, std::int16_t gameLength) {
    // Play stops at exactly `gameLength`: with 90, a difference of 90 ends it. Started at 86370
    // and read at 10, the clock gives 40 seconds, so play goes on across midnight.
    return SecondsSince(startTime, now) < gameLength;
}

bool PopUpTickDue(float lastTickTime, float now) {
    return SecondsSince(lastTickTime, now) > kTickInterval;
}

void SetUpBoard(services::Services& system, Board& board) {
    // The screen mode and hole table come first. The score is drawn after the board picture, which
    // stays on the screen beneath it.
    SetUpScreen(system, board);
    LoadPlimSprite(system, board);
    LoadBoard(system, board);
    ShowScore(system, 0);
    system.mouse.MouseShow();
    system.mouse.MouseSetPointerShape(1);
}

void StartUp(services::Services& system, Board& board, GameState& state) {
    SetUpBoard(system, board);
    // Until this has run `gameLength` is 0, and the main loop would end without a single pass.
    OpeningSequence(system, board, state.score, state.gameLength);
}

long long PlayMainLoop(services::Services& system, const Board& board, GameState& state) {
    system.runtime.record_phase(kPlayPhase);
    state.startTime = system.clock.seconds_since_midnight();
    float lastTickTime = system.clock.seconds_since_midnight();
    long long passes = 0;
    while (PlayGoesOn(state.startTime, system.clock.seconds_since_midnight(), state.gameLength)) {
        ++passes;
        if (PopUpTickDue(lastTickTime, system.clock.seconds_since_midnight())) {
            PopUpTick(system, board);
            // The clock is read again after the tick, so time spent drawing and sounding does not
            // count towards the next interval, and late ticks are not made up.
            lastTickTime = system.clock.seconds_since_midnight();
        }
        ShowAllEvent(system, board);
        HideAllEvent(system, board);
        // Comes after the pop-up events, so a hit is judged against the plims as this pass leaves
        // them.
        CheckHit(system, board, state.score);
        DrawTimeBar(system, state.startTime, state.gameLength);
    }
    system.runtime.record_passes(passes);
    return passes;
}

void run_game(services::Services& system) {
    Board board;
    GameState state;
    StartUp(system, board, state);
    // The pass count can be ignored here because the loop has already reported it to the runtime.
    PlayMainLoop(system, board, state);
    GameOverSequence(system, board);
    system.runtime.record_phase(kFinalWaitPhase);
    system.keyboard.wait_for_key(kFinalWaitSeconds);
    system.runtime.end();
}

}  // namespace plim::game
