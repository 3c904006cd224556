#pragma once
// The name that the window's title and the page's tab show, with the best score once there is
// one: "Zapt the Plim, best 980"; for the day's game, its date and the day's best: "Zapt the
// Plim, 21 December 2026, best 540".

#include <optional>
#include <string>

#include "hosts/common/calendar_date.h"

namespace plim::realtime {

inline constexpr char kGameName[] = "Zapt the Plim";

inline std::string title_text(std::optional<int> best,
                              std::optional<hosts::CalendarDate> daily = std::nullopt) {
    std::string title = kGameName;
    if (daily) {
        title += ", " + hosts::date_words(*daily);
    }
    return best ? title + ", best " + std::to_string(*best) : title;
}

}  // namespace plim::realtime
