// The local time from a host's milliseconds since 1970 and its distance from UTC: the date and
// minute, and the hundredths of the day, across a day's, a month's and a year's end, a leap day,
// times before 1970, and offsets on either side of UTC that move the date.

#include "hosts/common/local_time.h"

#include <gtest/gtest.h>

namespace plim::hosts {
namespace {

constexpr std::int64_t kSecond = 1000;
constexpr std::int64_t kDay = 86400 * kSecond;

TEST(LocalTime, DateMinuteAndHundredthsOfTheLocalDay) {
    struct Case {
        std::int64_t unix_milliseconds;
        int offset_minutes;
        const char* minute;  // as date_and_time_text writes it
        std::int64_t hundredths;
    };
    // 2026-12-31 is day 20818; 2024-02-29 is day 19782.
    const Case cases[] = {
        {0, 0, "1970-01-01 00:00", 0},
        {kDay - 10, 0, "1970-01-01 23:59", 8639999},
        {-1, 0, "1969-12-31 23:59", 8639999},
        {-kDay, 0, "1969-12-31 00:00", 0},
        // A year's end, then a minute later, and a zone ahead that is already in the new year.
        {20819 * kDay - 60 * kSecond, 0, "2026-12-31 23:59", 8634000},
        {20819 * kDay, 0, "2027-01-01 00:00", 0},
        {20819 * kDay - 60 * kSecond, 60, "2027-01-01 00:59", 354000},
        // A zone behind UTC still in the old year, and one on a half hour.
        {20819 * kDay + 30 * 60 * kSecond, -300, "2026-12-31 19:30", 7020000},
        {20819 * kDay + 12345, 330, "2027-01-01 05:30", 1981234},
        // A leap day and the month's end after it.
        {19782 * kDay + (14 * 3600 + 5 * 60 + 7) * kSecond + 890, 0, "2024-02-29 14:05", 5070789},
        {19783 * kDay, 0, "2024-03-01 00:00", 0},
        {19783 * kDay, -1, "2024-02-29 23:59", 8634000},
    };
    for (const Case& c : cases) {
        const LocalMoment moment = local_moment(c.unix_milliseconds, c.offset_minutes);
        EXPECT_EQ(date_and_time_text(moment.minute), c.minute)
            << c.unix_milliseconds << " at " << c.offset_minutes;
        EXPECT_EQ(moment.hundredths_of_day, c.hundredths)
            << c.unix_milliseconds << " at " << c.offset_minutes;
    }
}

TEST(LocalTime, EveryDayNumberGivesBackItsDate) {
    for (const CalendarDate date :
         {CalendarDate{1, 1, 1}, CalendarDate{1600, 2, 29}, CalendarDate{1900, 3, 1},
          CalendarDate{2000, 2, 29}, CalendarDate{9999, 12, 31}}) {
        EXPECT_EQ(date_of_day_number(day_number(date)), date) << date_text(date);
    }
    CalendarDate expected{1, 1, 1};
    for (std::int64_t day = day_number(expected); expected.year < 9999; ++day) {
        ASSERT_EQ(date_of_day_number(day), expected) << day;
        if (++expected.day > days_in_month(expected.year, expected.month)) {
            expected.day = 1;
            if (++expected.month > 12) {
                expected = {expected.year + 1, 1, 1};
            }
        }
    }
}

}  // namespace
}  // namespace plim::hosts
