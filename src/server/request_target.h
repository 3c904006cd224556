#pragma once
// A request's target ("/path?query") taken apart: the path and the query's names and values,
// with their %XX escapes decoded (and '+' a space in the query). A bad escape stays as it is.

#include <map>
#include <string>
#include <string_view>

namespace plim::server {

struct RequestTarget {
    std::string path;
    std::multimap<std::string, std::string> query;
};

RequestTarget parse_target(std::string_view target);

// The path as it was sent, without the query: what the request log names.
std::string_view target_path(std::string_view target);

}  // namespace plim::server
