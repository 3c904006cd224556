/*
 * Joins the browser's UTC clock, cut to whole milliseconds, and its offset in minutes into one
 * local moment.
 */
#include "hosts/web/page_local_time.h"

#include <cstdint>

#include "hosts/web/page_calls.h"

namespace plim::web {

hosts::LocalMoment page_local_moment() {
    const auto now = static_cast<std::int64_t>(plim_page_unix_milliseconds());
    return hosts::local_moment(now, plim_page_utc_offset_minutes());
}

}  // namespace plim::web
