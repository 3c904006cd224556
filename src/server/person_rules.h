#pragma once
// Who is ranked: the rules that tell a person's input from a machine's, as pure functions of a
// game's timed input, what moved its pointer and the plims its replay showed. A person reacts to
// a plim in no less than a tenth of a second, a mouse glides where a finger may jump, and the
// game's own simulated player moves on its beat.

#include <optional>
#include <string>
#include <vector>

#include "hosts/common/autoplayer.h"
#include "hosts/common/input.h"
#include "hosts/common/script.h"
#include "platform/timer.h"
#include "replay/replay.h"

namespace plim::server {

// The rules' thresholds, with docs/server.md's "Who is ranked" saying why each is what it is.
struct PersonThresholds {
    // A final approach that begins sooner than this after its plim showed is faster than anyone
    // reacts (a sprint's false start).
    platform::Nanoseconds fastest_reaction = 100'000'000;
    // Both must hold for a game to be refused: so many fast touches, and this share of them all.
    int fast_touches = 5;
    int fast_share_inverse = 3;  // at least one in three
    // The pointer's own wobble (and a recording's few pixels of noise) is no movement.
    double wobble_px = 8;
    // A pointer no further than this from where it hit came from the hole itself.
    double near_px = 40;
    // A reaction is measured only from a pointer at rest so long before the plim showed and
    // since: one moving then was heading somewhere already.
    platform::Nanoseconds settle = 100'000'000;
    // Between two moves of a mouse, so far is a jump (the screen's 640 x 480 pixels); so many
    // jumps in a game are no mouse's.
    double jump_px = 200;
    int jumps = 10;
    // Moves within this of the simulated player's beat are on it; a game of so many moves with
    // this share of them (in tenths) on it is the simulated player's, its moves shifted or not.
    platform::Nanoseconds beat_tolerance = 6'000'000;
    int beat_moves = 200;
    int beat_tenths = 9;
};

inline constexpr PersonThresholds kPersonThresholds{};

// What the rules count in one game.
struct PersonFigures {
    // How long after its plim showed each counted touch's final approach began, in order: the
    // hits reached by an approach that began after the plim showed, from a pointer at rest.
    std::vector<platform::Nanoseconds> reactions;
    int fast_touches = 0;  // of those, the ones that began sooner than a person reacts
    int jumps = 0;         // moves as far as a jump from the move before
    int moves = 0;         // of the pointer
    int on_beat = 0;       // of those, on the simulated player's beat
};

PersonFigures person_figures(const std::vector<hosts::TimedInput>& inputs,
                             const std::vector<replay::ShownPlim>& plims,
                             const PersonThresholds& thresholds = kPersonThresholds);

// Why the game is not a person's, for the player to read, or nothing when it may be ranked.
std::optional<std::string> not_a_person(const PersonFigures& figures,
                                        std::optional<hosts::PointerKind> pointer,
                                        const PersonThresholds& thresholds = kPersonThresholds);

}  // namespace plim::server
