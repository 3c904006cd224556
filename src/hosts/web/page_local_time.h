#pragma once
// The page's local time now, from the browser's clock and its distance from UTC.

#include "hosts/common/local_time.h"

namespace plim::web {

hosts::LocalMoment page_local_moment();

}  // namespace plim::web
