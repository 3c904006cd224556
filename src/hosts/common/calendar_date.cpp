#include "hosts/common/calendar_date.h"

#include <array>
#include <cstdio>

namespace plim::hosts {
namespace {

// The whole number of `digits` digits at `text[at]`, or -1.
int digits_at(std::string_view text, std::size_t at, std::size_t digits) {
    int value = 0;
    for (std::size_t i = at; i < at + digits; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return -1;
        }
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

bool is_leap_year(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int days_in_month(int year, int month) {
    static constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap_year(year) ? 29 : kDays.at(static_cast<std::size_t>(month - 1));
}

std::optional<CalendarDate> parse_date(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    const CalendarDate date{digits_at(text, 0, 4), digits_at(text, 5, 2), digits_at(text, 8, 2)};
    if (date.year < 1 || date.month < 1 || date.month > 12 || date.day < 1 ||
        date.day > days_in_month(date.year, date.month)) {
        return std::nullopt;
    }
    return date;
}

std::string date_text(const CalendarDate& date) {
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "%04d-%02d-%02d", date.year, date.month, date.day);
    return text.data();
}

std::optional<DateAndTime> parse_date_and_time(std::string_view date, std::string_view time) {
    const auto day = parse_date(date);
    if (!day || time.size() != 5 || time[2] != ':') {
        return std::nullopt;
    }
    const DateAndTime when{*day, digits_at(time, 0, 2), digits_at(time, 3, 2)};
    if (when.hour < 0 || when.hour > 23 || when.minute < 0 || when.minute > 59) {
        return std::nullopt;
    }
    return when;
}

std::string date_and_time_text(const DateAndTime& when) {
    std::array<char, 8> time{};
    std::snprintf(time.data(), time.size(), "%02d:%02d", when.hour, when.minute);
    return date_text(when.date) + " " + time.data();
}

std::string spoken_date_and_time(const DateAndTime& when) {
    static constexpr std::array<const char*, 12> kMonths{
        "January", "February", "March",     "April",   "May",      "June",
        "July",    "August",   "September", "October", "November", "December"};
    std::array<char, 48> text{};
    std::snprintf(text.data(), text.size(), "%d %s %d, %02d:%02d", when.date.day,
                  kMonths.at(static_cast<std::size_t>(when.date.month - 1)), when.date.year,
                  when.hour, when.minute);
    return text.data();
}

}  // namespace plim::hosts
