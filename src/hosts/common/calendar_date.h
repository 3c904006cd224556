#pragma once
// A day of the Gregorian calendar, as the command line, the page's address and recordings write
// it: "YYYY-MM-DD", years 1 to 9999.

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

bool is_leap_year(int year);
int days_in_month(int year, int month);

// "YYYY-MM-DD" as a date; nothing for another form or a day the calendar lacks.
std::optional<CalendarDate> parse_date(std::string_view text);
std::string date_text(const CalendarDate& date);

}  // namespace plim::hosts
