#pragma once
// JSON as the API writes it: strings quoted and escaped, any byte that is not UTF-8 replaced.

#include <string>
#include <string_view>

namespace plim::server {

// `text` as a JSON string, quotes included.
std::string json_string(std::string_view text);

// {"error": message}
std::string json_error(std::string_view message);

}  // namespace plim::server
