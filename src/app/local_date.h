#pragma once
// Today's date in the local time zone, which the day's game is of when the command line names no
// date.

#include "hosts/common/calendar_date.h"

namespace plim::app {

hosts::CalendarDate local_date();

}  // namespace plim::app
