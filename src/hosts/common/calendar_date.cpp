/*
 * Checks, counts and words dates and times of day. The parsers first test a text's form, then read
 * its digits, then test the ranges, and give nothing if a step fails. day_number and
 * date_of_day_number are each other's inverse, in whole-number arithmetic alone. The functions
 * that word a date expect one that is already valid.
 */
#include "hosts/common/calendar_date.h"

#include <array>
#include <cstdio>

namespace plim::hosts {
namespace {

// The whole number of `digits` digits at `text[at]`, or -1.
int digits_at(std::string_view text, std::size_t at, std::size_t digits) {
    // Does not check the length: the caller must know that the text reaches `at` + `digits`. The
    // -1 falls below every range the parsers allow, so they need no separate test for it.
    int value = 0;
    for (std::size_t i = at; i < at + digits; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return -1;
        }
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// "HH:MM".
std::string time_of_minute(const DateAndTime& when) {
    std::array<char, 8> time{};
    std::snprintf(time.data(), time.size(), "%02d:%02d", when.hour, when.minute);
    return time.data();
}

}  // namespace

bool is_leap_year(int year) {
    // So 2000 is a leap year and 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int days_in_month(int year, int month) {
    static constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // `at` throws for a month outside 1 to 12, so callers check the month first.
    return month == 2 && is_leap_year(year) ? 29 : kDays.at(static_cast<std::size_t>(month - 1));
}

// The days from 0000-03-01, where day_number counts from, to 1970-01-01.
constexpr std::int64_t kDaysFromEraZeroTo1970 = 719468;

std::int64_t day_number(const CalendarDate& date) {
    // Counted in years that begin on 1 March, so that a leap day ends its year, and in eras of
    // 400 years, which the Gregorian calendar repeats: 146097 days each.
    const std::int64_t year = date.month <= 2 ? date.year - 1 : date.year;
    const std::int64_t era = year / 400;  // years 1 to 9999: never below 0
    const std::int64_t year_of_era = year - era * 400;
    const std::int64_t month_from_march = date.month > 2 ? date.month - 3 : date.month + 9;
    // From March the months run 31, 30, 31, 30, 31 days, 153 for each five, and the division gives
    // the days before a month: 0 for March, 31 for April, 61 for May. January and February come
    // last, so their leap day shifts no other month.
    const std::int64_t day_of_year = (153 * month_from_march + 2) / 5 + date.day - 1;
    const std::int64_t day_of_era =
        year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    // 1970-01-01 counts as year 1969, era 4, year 369 of it, day 306: 4 * 146097 + 135080 - 719468
    // = 0.
    return era * 146097 + day_of_era - kDaysFromEraZeroTo1970;
}

CalendarDate date_of_day_number(std::int64_t days) {
    // day_number's counting backwards.
    const std::int64_t from_era_zero = days + kDaysFromEraZeroTo1970;
    // Division rounds towards zero, so this holds for days from -719468 on.
    const std::int64_t era = from_era_zero / 146097;
    const std::int64_t day_of_era = from_era_zero - era * 146097;
    // Takes out the leap days passed so far, so that dividing by 365 gives whole years. The last
    // term serves only the era's last day: 146096 - 100 + 4 - 1 = 145999 gives year 399, where
    // 146000 would give 400.
    const std::int64_t year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const std::int64_t day_of_year =
        day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const std::int64_t month_from_march = (5 * day_of_year + 2) / 153;
    const int day = static_cast<int>(day_of_year - (153 * month_from_march + 2) / 5 + 1);
    const int month =
        static_cast<int>(month_from_march < 10 ? month_from_march + 3 : month_from_march - 9);
    // January and February belong to the March year before, so they get the 1 back that day_number
    // took off.
    const int year = static_cast<int>(year_of_era + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

std::optional<CalendarDate> parse_date(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    const CalendarDate date{digits_at(text, 0, 4), digits_at(text, 5, 2), digits_at(text, 8, 2)};
    // The order matters: days_in_month may be asked only once the month is known to be 1 to 12.
    if (date.year < 1 || date.month < 1 || date.month > 12 || date.day < 1 ||
        date.day > days_in_month(date.year, date.month)) {
        return std::nullopt;
    }
    return date;
}

std::string date_text(const CalendarDate& date) {
    std::array<char, 16> text{};
    // The padding to four digits lets parse_date read years below 1000 back.
    std::snprintf(text.data(), text.size(), "%04d-%02d-%02d", date.year, date.month, date.day);
    return text.data();
}

std::string date_words(const CalendarDate& date) {
    static constexpr std::array<const char*, 12> kMonths{
        "January", "February", "March",     "April",   "May",      "June",
        "July",    "August",   "September", "October", "November", "December"};
    return std::to_string(date.day) + " " + kMonths.at(static_cast<std::size_t>(date.month - 1)) +
           " " + std::to_string(date.year);
}

std::optional<DateAndTime> parse_date_and_time(std::string_view date, std::string_view time) {
    const auto day = parse_date(date);
    if (!day || time.size() != 5 || time[2] != ':') {
        return std::nullopt;
    }
    const DateAndTime when{*day, digits_at(time, 0, 2), digits_at(time, 3, 2)};
    // "24:00" is refused: midnight is "00:00" of the next day.
    if (when.hour < 0 || when.hour > 23 || when.minute < 0 || when.minute > 59) {
        return std::nullopt;
    }
    return when;
}

std::string date_and_time_text(const DateAndTime& when) {
    return date_text(when.date) + " " + time_of_minute(when);
}

std::string spoken_date_and_time(const DateAndTime& when) {
    return date_words(when.date) + ", " + time_of_minute(when);
}

}  // namespace plim::hosts
