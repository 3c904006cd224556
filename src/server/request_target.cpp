/*
 * Splits a request target at its first '?', the query at each '&' and each pair at its first '=',
 * and decodes the pieces only afterwards, so that an escaped separator such as %26 stays data.
 */
#include "server/request_target.h"

#include <algorithm>
#include <charconv>

namespace plim::server {
namespace {

std::string decoded(std::string_view text, bool plus_is_space) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned value = 0;
        // The end pointer must pass both digits: in "%4G" it stops after the 4, so the '%' is
        // copied as it is.
        if (text[i] == '%' && i + 2 < text.size() &&
            std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16).ptr ==
                text.data() + i + 3) {
            out += static_cast<char>(value);
            i += 2;
        } else {
            out += plus_is_space && text[i] == '+' ? ' ' : text[i];
        }
    }
    return out;
}

}  // namespace

std::string_view target_path(std::string_view target) {
    return target.substr(0, target.find('?'));
}

RequestTarget parse_target(std::string_view target) {
    RequestTarget out{.path = decoded(target_path(target), false), .query = {}};
    if (target.size() == target_path(target).size()) {
        return out;
    }
    std::string_view query = target.substr(target_path(target).size() + 1);
    while (!query.empty()) {
        const std::string_view pair = query.substr(0, query.find('&'));
        // The last pair has no '&' after it, hence the min.
        query.remove_prefix(std::min(query.size(), pair.size() + 1));
        if (pair.empty()) {
            continue;
        }
        const auto equals = pair.find('=');
        // "a" and "a=" both give an empty value; a repeated name keeps all its values.
        out.query.emplace(decoded(pair.substr(0, equals), true),
                          equals == pair.npos ? "" : decoded(pair.substr(equals + 1), true));
    }
    return out;
}

}  // namespace plim::server
