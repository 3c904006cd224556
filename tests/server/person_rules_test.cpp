// The rules that tell a person's input from a machine's (server/person_rules.h), on small games
// written out move by move: what a final approach is and when it counts, how jumps and the
// simulated player's beat are counted, and which figures refuse a game.

#include "server/person_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plim::server {
namespace {

using platform::Nanoseconds;

// Small pointer recordings, written in milliseconds and converted to nanoseconds, go through
// person_figures to check what is counted from the moves. Figures filled in by hand go straight to
// not_a_person to check which of them refuse a game. Measuring and judging are thus tested apart,
// each with its own table of cases, and two closing tests cover jumps and the beat from moves
// alone.
constexpr Nanoseconds kMs = 1'000'000;

struct Move {
    double ms = 0;
    int x = 0;
    int y = 0;
};

// The cast drops any fraction of a nanosecond. The order of the moves is kept as given, so callers
// must write them in order of time.
std::vector<hosts::TimedInput> moves_of(const std::vector<Move>& moves) {
    std::vector<hosts::TimedInput> inputs;
    for (const auto& move : moves) {
        inputs.push_back(
            {static_cast<Nanoseconds>(move.ms * kMs), platform::PointerPosition{move.x, move.y}});
    }
    return inputs;
}

// A smooth reach from one point to another, a move every 10 ms, starting at `start_ms`.
std::vector<Move> reach(double start_ms, int from_x, int from_y, int to_x, int to_y,
                        double length_ms) {
    std::vector<Move> moves;
    // Starts at 10, so there is no move at `start_ms` itself. The last move lands exactly on the
    // target only when the length is a multiple of 10.
    for (double t = 10; t <= length_ms; t += 10) {
        const double s = t / length_ms;
        // Runs from 0 to 1 with no speed at either end: s = 0.5 gives 0.125 x 4 = 0.5. The first
        // moves therefore hardly leave the start, and a reaction is timed a little after the reach
        // begins.
        const double eased = s * s * s * (10 - 15 * s + 6 * s * s);
        moves.push_back({start_ms + t, static_cast<int>(from_x + (to_x - from_x) * eased),
                         static_cast<int>(from_y + (to_y - from_y) * eased)});
    }
    return moves;
}

// Appends without sorting, so `second` must start after `first` ends.
std::vector<Move> joined(std::vector<Move> first, const std::vector<Move>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The plim is gone at the moment it is hit. The hole is the same in all cases, so the moves and
// the two times alone decide the outcome.
replay::ShownPlim hit_plim(double shown_ms, double hit_ms) {
    return {.hole = 7,
            .shown_at = static_cast<Nanoseconds>(shown_ms * kMs),
            .gone_at = static_cast<Nanoseconds>(hit_ms * kMs),
            .hit = true};
}

struct ApproachCase {
    std::string what;
    std::vector<Move> moves;
    replay::ShownPlim plim;
    bool counted = false;
    double quickest_ms = 0;  // of the reaction, when counted
    double slowest_ms = 0;
};

class Approaches : public ::testing::TestWithParam<ApproachCase> {};

TEST_P(Approaches, AreCountedFromAPointerAtRestAndTimedFromTheFinalApproach) {
    const ApproachCase& c = GetParam();
    const PersonFigures figures = person_figures(moves_of(c.moves), {c.plim});
    // Has to stop the test on a mismatch, because reactions[0] is read below.
    ASSERT_EQ(figures.reactions.size(), c.counted ? 1U : 0U) << c.what;
    if (c.counted) {
        const double ms = static_cast<double>(figures.reactions[0]) / kMs;
        EXPECT_GE(ms, c.quickest_ms) << c.what;
        EXPECT_LE(ms, c.slowest_ms) << c.what;
        // A counted reaction under 100 ms must also appear as a fast touch, so the cases bounded
        // by 40 and 99 expect one and those from 250 up expect none.
        EXPECT_EQ(figures.fast_touches, ms < 100 ? 1 : 0) << c.what;
    }
}

// The pointer rests at (100, 100) from 500 ms; the plim shows at 1000 ms at (400, 300).
const std::vector<Move> kRest = {{500, 100, 100}};

// The counted cases begin from rest and away from the plim. The reach from 1240 has only got to
// (102, 101) by 1270, hence bounds of 250 to 300 rather than one exact figure. A stop on the way
// does not restart the timing: the reach from 1250 that pauses and resumes at 1800 still gives 250
// to 300. The uncounted cases were moving at the showing or had rested only 50 ms, were on or near
// the hole already, or moved away from the plim on their way.
INSTANTIATE_TEST_SUITE_P(
    PersonRules, Approaches,
    ::testing::Values(
        ApproachCase{"a jump a millisecond after the showing", joined(kRest, {{1001, 400, 300}}),
                     hit_plim(1000, 1002), true, 0, 2},
        ApproachCase{"a reach 250 ms after the showing, timed from its first few pixels",
                     joined(kRest, reach(1240, 100, 100, 400, 300, 300)), hit_plim(1000, 1540),
                     true, 250, 300},
        ApproachCase{"a reach 40 ms after the showing",
                     joined(kRest, reach(1030, 100, 100, 400, 300, 200)), hit_plim(1000, 1230),
                     true, 40, 99},
        ApproachCase{"a reach with a few pixels of noise on each move",
                     joined(kRest, {{1040, 102, 97},
                                    {1050, 99, 103},
                                    {1060, 108, 104},
                                    {1070, 130, 122},
                                    {1080, 190, 160},
                                    {1090, 280, 230},
                                    {1100, 360, 275},
                                    {1110, 397, 302}}),
                     hit_plim(1000, 1110), true, 40, 99},
        ApproachCase{"a reach that began before the showing", reach(900, 100, 100, 400, 300, 300),
                     hit_plim(1000, 1200), false},
        ApproachCase{
            "a sweep that turns toward the plim just after it showed",
            joined(reach(700, 500, 100, 100, 100, 310), reach(1010, 100, 100, 400, 300, 300)),
            hit_plim(1000, 1310), false},
        ApproachCase{
            "a pointer resting on the hole", {{500, 400, 300}}, hit_plim(1000, 1010), false},
        ApproachCase{"a nudge from the hole itself", joined({{500, 380, 290}}, {{1020, 400, 300}}),
                     hit_plim(1000, 1030), false},
        ApproachCase{"a reach that went past the plim and came back: it went away from it",
                     joined(joined(kRest, reach(1250, 100, 100, 500, 380, 300)),
                            reach(1600, 500, 380, 400, 300, 150)),
                     hit_plim(1000, 1750), false},
        ApproachCase{"a reach that stopped on its way, timed from its start",
                     joined(joined(kRest, reach(1250, 100, 100, 250, 200, 200)),
                            reach(1800, 250, 200, 400, 300, 200)),
                     hit_plim(1000, 2000), true, 250, 300},
        ApproachCase{
            "a pointer that came to rest just before the showing",
            joined(reach(700, 500, 100, 100, 100, 250), reach(1200, 100, 100, 400, 300, 300)),
            hit_plim(1000, 1500), false},
        ApproachCase{"a reach to another plim first, further from this one",
                     joined(joined(kRest, reach(1300, 100, 100, 20, 420, 200)),
                            reach(1600, 20, 420, 400, 300, 300)),
                     hit_plim(1000, 1900), false}));

struct VerdictCase {
    std::string what;
    PersonFigures figures;
    std::optional<hosts::PointerKind> pointer;
    std::string refused_for;  // a word of the reason, or empty when ranked
};

// The reactions are filled with 300 ms whatever `fast` says, because the verdict is meant to rest
// on the fast_touches figure and the number of reactions. By default 1000 of 2000 moves are on the
// beat, too few to refuse a game, so each case can vary one figure.
PersonFigures with(int fast, int counted, int jumps = 0, int moves = 2000, int on_beat = 1000) {
    PersonFigures figures;
    figures.reactions.assign(static_cast<std::size_t>(counted), 300 * kMs);
    figures.fast_touches = fast;
    figures.jumps = jumps;
    figures.moves = moves;
    figures.on_beat = on_beat;
    return figures;
}

class Verdicts : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(Verdicts, RefuseOnlyManyFastTouchesJumpsOfAMouseOrTheBeat) {
    const VerdictCase& c = GetParam();
    // Gives the reason for refusing, or nothing when the game may be ranked.
    const auto why = not_a_person(c.figures, c.pointer);
    if (c.refused_for.empty()) {
        EXPECT_FALSE(why) << c.what << ": " << why.value_or("");
    } else {
        ASSERT_TRUE(why) << c.what;
        EXPECT_NE(why->find(c.refused_for), std::string::npos) << c.what << ": " << *why;
    }
}

constexpr auto kMouse = hosts::PointerKind::Mouse;
constexpr auto kTouch = hosts::PointerKind::Touch;

// Pairs of cases sit on either side of each limit. Five fast touches of fifteen, a third, refuse a
// game; five of sixteen do not, nor do four of four, which are too few. Ten jumps refuse a mouse
// or an unstated pointer, but a finger may land anywhere. On the beat, 1800 of 2000 is nine in ten
// and refuses, 1799 does not, and 199 moves are too few to judge.
INSTANTIATE_TEST_SUITE_P(
    PersonRules, Verdicts,
    ::testing::Values(
        VerdictCase{"five fast of fifteen", with(5, 15), kMouse, "react"},
        VerdictCase{"five fast of sixteen", with(5, 16), kMouse, ""},
        VerdictCase{"four fast of four", with(4, 4), kTouch, ""},
        VerdictCase{"no touch counted", with(0, 0), kMouse, ""},
        VerdictCase{"ten jumps of a mouse", with(0, 40, 10), kMouse, "jumped"},
        VerdictCase{"ten jumps, no pointer said", with(0, 40, 10), std::nullopt, "jumped"},
        VerdictCase{"nine jumps of a mouse", with(0, 40, 9), kMouse, ""},
        VerdictCase{"sixty taps of a finger", with(0, 40, 60), kTouch, ""},
        VerdictCase{"nine in ten moves on the beat", with(0, 40, 0, 2000, 1800), kTouch, "beat"},
        VerdictCase{"just under nine in ten on the beat", with(0, 40, 0, 2000, 1799), kMouse, ""},
        VerdictCase{"too few moves to tell a beat", with(0, 4, 0, 199, 199), kMouse, ""}));

TEST(PersonRules, CountJumpsBetweenMovesButNotTheFirstMoveOntoTheScreen) {
    // From where the pointer starts (320, 240) to a corner: the mouse coming in, no jump.
    const auto figures = person_figures(
        moves_of({{100, 0, 0}, {110, 10, 10}, {120, 250, 10}, {130, 250, 200}, {140, 251, 400}}),
        {});
    EXPECT_EQ(figures.jumps, 2);  // 240 and 200 pixels; 190 is no jump
    // The move onto the screen is left out of the jumps but still counts as a move.
    EXPECT_EQ(figures.moves, 5);
}

TEST(PersonRules, CountMovesOnTheSimulatedPlayersBeatWithinAFewMilliseconds) {
    // Taken from the player's own constant, so the test follows if the beat changes.
    const double beat_ms = static_cast<double>(hosts::kAutoplayerBeat) / kMs;
    std::vector<Move> on_beat;
    std::vector<Move> steady;
    for (int k = 1; k <= 300; ++k) {
        // Shifted by up to 5 ms each way, as a recording passed off as another's might be.
        on_beat.push_back({k * beat_ms + (k % 11 - 5), 100 + k % 7, 100});
        // The x changes at each step by at most 6 pixels, so no two moves in a row share a
        // position.
        steady.push_back({k * 8.0, 100 + k % 7, 100});  // a mouse reporting 125 times a second
    }
    EXPECT_EQ(person_figures(moves_of(on_beat), {}).on_beat, 300);
    const auto figures = person_figures(moves_of(steady), {});
    // Some moves of an even 8 ms rhythm fall near the beat by chance. The bounds, 120 and 210 of
    // 300, stay well under the 270 that nine in ten would need.
    EXPECT_GT(figures.on_beat, 300 * 4 / 10);
    EXPECT_LT(figures.on_beat, 300 * 7 / 10);
}

}  // namespace
}  // namespace plim::server
