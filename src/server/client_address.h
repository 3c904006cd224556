#pragma once
// Whose request it is, for the rate limit: the peer's address, or, when the peer is a trusted
// reverse proxy, the address the proxies put in X-Forwarded-For: its rightmost entry that is not
// a trusted proxy. From any other peer the header is ignored, as anyone may send it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plim::server {

// The address in its usual text ("2001:db8::1", an IPv4-mapped IPv6 address as IPv4), or
// nothing when it is not an IP address.
std::optional<std::string> canonical_address(std::string_view text);

// `trusted`: canonical addresses.
std::string client_address(const std::string& peer, std::string_view forwarded_for,
                           const std::vector<std::string>& trusted);

}  // namespace plim::server
