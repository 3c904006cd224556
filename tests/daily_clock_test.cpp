// The day's game's start clock, a fixed function of the date: the day numbers of the calendar's
// edges (month and year ends, leap days, the century rules, the first and last years) and the
// clock of each, pinned so that the day's game of a date stays the same game.

#include <gtest/gtest.h>

#include <set>

#include "hosts/common/calendar_date.h"
#include "hosts/common/daily_clock.h"
#include "hosts/common/time_text.h"

namespace plim::hosts {
namespace {

TEST(DailyClock, IsAFixedFunctionOfTheDayNumber) {
    struct Case {
        const char* date;
        std::int64_t day_number;
        const char* clock;
    };
    const Case cases[] = {
        {"1969-12-31", -1, "19:53:59.36"},
        {"1970-01-01", 0, "01:54:35.35"},
        // Consecutive days, a month's and a year's end among them.
        {"2026-12-20", 20807, "11:01:47.41"},
        {"2026-12-21", 20808, "17:20:57.59"},
        {"2026-12-31", 20818, "07:23:07.26"},
        {"2027-01-01", 20819, "03:31:31.66"},
        // Leap days, and the days around one.
        {"2024-02-28", 19781, "19:10:36.63"},
        {"2024-02-29", 19782, "06:52:12.29"},
        {"2024-03-01", 19783, "17:51:51.81"},
        {"2028-02-29", 21243, "06:13:47.88"},
        // 1900 and 2100 have no leap day, 2000 has one.
        {"1900-02-28", -25509, "06:24:39.72"},
        {"1900-03-01", -25508, "03:28:59.68"},
        {"2000-02-29", 11016, "05:00:43.66"},
        {"2000-03-01", 11017, "20:19:18.68"},
        {"2100-03-01", 47541, "12:07:13.64"},
        // The calendar's first and last days.
        {"0001-01-01", -719162, "22:42:28.84"},
        {"9999-12-31", 2932896, "04:32:54.73"},
    };
    for (const auto& c : cases) {
        const auto date = parse_date(c.date);
        ASSERT_TRUE(date) << c.date;
        EXPECT_EQ(day_number(*date), c.day_number) << c.date;
        EXPECT_EQ(clock_text(daily_clock_hundredths(*date)), c.clock) << c.date;
    }
}

TEST(DailyClock, EveryDayOfACenturyLiesInTheDayAndNeighboursDiffer) {
    std::set<std::int64_t> clocks;
    std::int64_t previous_day = day_number({1999, 12, 31});
    std::int64_t previous_clock = daily_clock_hundredths({1999, 12, 31});
    for (int year = 2000; year < 2100; ++year) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= days_in_month(year, month); ++day) {
                const CalendarDate date{year, month, day};
                const std::int64_t clock = daily_clock_hundredths(date);
                ASSERT_GE(clock, 0);
                ASSERT_LT(clock, 8'640'000);
                EXPECT_EQ(day_number(date), previous_day + 1) << date_text(date);
                EXPECT_NE(clock, previous_clock) << date_text(date);
                previous_day = day_number(date);
                previous_clock = clock;
                clocks.insert(clock);
            }
        }
    }
    // Spread over the day: nearly every day of the century has a clock of its own.
    EXPECT_GT(clocks.size(), 36'400u);
}

TEST(CalendarDate, InWordsAsAPersonReadsIt) {
    EXPECT_EQ(date_words({2026, 12, 21}), "21 December 2026");
    EXPECT_EQ(date_words({2028, 2, 29}), "29 February 2028");
    EXPECT_EQ(date_words({1, 1, 1}), "1 January 1");
}

}  // namespace
}  // namespace plim::hosts
