#pragma once
// The names under which the page keeps the best score in the browser's storage: a day's game's
// apart from the ordinary games', each day under its own.

#include <optional>
#include <string>

#include "hosts/common/calendar_date.h"

namespace plim::web {

std::string best_score_key(const std::optional<hosts::CalendarDate>& daily);

}  // namespace plim::web
