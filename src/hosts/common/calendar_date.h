#pragma once
// A day of the Gregorian calendar, as the command line, the page's address and recordings write
// it: "YYYY-MM-DD", years 1 to 9999; and a minute of such a day, as "YYYY-MM-DD HH:MM", when a game
// was played.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plim::hosts {

struct CalendarDate {
    int year = 1;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to the month's length

    friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

// A minute of a day, the local time at which a game started.
struct DateAndTime {
    CalendarDate date;
    int hour = 0;    // 0 to 23
    int minute = 0;  // 0 to 59

    // Minutes counted in a calendar of 32-day months and 13-month years: in the order of time.
    long long order() const {
        return (((date.year * 13LL + date.month) * 32 + date.day) * 24 + hour) * 60 + minute;
    }
    friend std::strong_ordering operator<=>(const DateAndTime& a, const DateAndTime& b) {
        return a.order() <=> b.order();
    }
    friend bool operator==(const DateAndTime&, const DateAndTime&) = default;
};

bool is_leap_year(int year);
int days_in_month(int year, int month);

// The days from 1970-01-01 to `date`, below 0 before it; and the date of such a day number.
std::int64_t day_number(const CalendarDate& date);
CalendarDate date_of_day_number(std::int64_t days);

// "YYYY-MM-DD" as a date; nothing for another form or a day the calendar lacks.
std::optional<CalendarDate> parse_date(std::string_view text);
std::string date_text(const CalendarDate& date);
// The date as a person reads it: "21 December 2026".
std::string date_words(const CalendarDate& date);

// "YYYY-MM-DD" and "HH:MM" as a minute of that day; nothing for another form or a time the day
// lacks.
std::optional<DateAndTime> parse_date_and_time(std::string_view date, std::string_view time);
// "YYYY-MM-DD HH:MM".
std::string date_and_time_text(const DateAndTime& when);
// As a player reads it: "21 December 2026, 14:05".
std::string spoken_date_and_time(const DateAndTime& when);

}  // namespace plim::hosts
