/*
 * Builds a storage key: the bare name, or that name, a hyphen and the date.
 */
#include "hosts/web/page_storage.h"

namespace plim::web {

std::string best_score_key(const std::optional<hosts::CalendarDate>& daily) {
    const std::string ordinary = "plim-best-score";
    return daily ? ordinary + "-" + hosts::date_text(*daily) : ordinary;
}

}  // namespace plim::web
