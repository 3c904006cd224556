/*
 * Pins day_share from two sides: a line to share comes back only when the game has a date and a
 * person played it, and its text is fixed to the character.
 */
#include "hosts/common/day_share.h"

#include <gtest/gtest.h>

namespace plim::hosts {
namespace {

TEST(DayShare, OnlyAPersonsGameOfADayIsShared) {
    const CalendarDate day{2026, 12, 21};
    const PlayedGame game{540, {day, 14, 5}, true};
    struct Case {
        std::optional<CalendarDate> daily;
        bool by_a_person;
        bool shared;
    };
    // The same game goes into all four pairings of date and player, so only those two can change
    // the outcome.
    for (const Case& c : {Case{day, true, true}, Case{day, false, false},
                          Case{std::nullopt, true, false}, Case{std::nullopt, false, false}}) {
        EXPECT_EQ(day_share(c.daily, game, c.by_a_person).has_value(), c.shared)
            << c.daily.has_value() << " " << c.by_a_person;
    }
}

TEST(DayShare, TheLineNamesTheDayAndTheScore) {
    struct Case {
        CalendarDate date;
        int score;
        const char* line;
    };
    for (const Case& c : {Case{{2026, 12, 21}, 540, "Zapt the Plim, 21 December 2026: 540"},
                          Case{{2024, 2, 29}, 0, "Zapt the Plim, 29 February 2024: 0"},
                          Case{{2000, 1, 1}, 1980, "Zapt the Plim, 1 January 2000: 1980"}}) {
        const auto shared = day_share(c.date, {c.score, {c.date, 0, 0}, true}, true);
        // An ASSERT, since the next line reads the optional and must not run on an empty one.
        ASSERT_TRUE(shared);
        EXPECT_EQ(*shared, (DayShare{c.date, c.line}));
    }
}

}  // namespace
}  // namespace plim::hosts
