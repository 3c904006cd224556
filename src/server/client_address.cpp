/*
 * Starts from the connection's peer and steps leftwards through the forwarded list for as long as
 * the address in hand is a trusted one. Addresses are compared as text, so each is first brought
 * to one spelling where it parses.
 */
#include "server/client_address.h"

#include <arpa/inet.h>

#include <algorithm>
#include <array>

namespace plim::server {
namespace {

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == text.npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::optional<std::string> canonical_address(std::string_view text) {
    const std::string address(text);
    std::array<unsigned char, 16> bytes{};
    std::array<char, INET6_ADDRSTRLEN> out{};
    if (inet_pton(AF_INET, address.c_str(), bytes.data()) == 1) {
        return inet_ntop(AF_INET, bytes.data(), out.data(), out.size());
    }
    if (inet_pton(AF_INET6, address.c_str(), bytes.data()) != 1) {
        return std::nullopt;
    }
    constexpr std::array<unsigned char, 12> kMapped = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    // The IPv4 address is the last four of the sixteen bytes, so a client has the same text over
    // either protocol.
    if (std::equal(kMapped.begin(), kMapped.end(), bytes.begin())) {
        return inet_ntop(AF_INET, bytes.data() + 12, out.data(), out.size());
    }
    return inet_ntop(AF_INET6, bytes.data(), out.data(), out.size());
}

std::string client_address(const std::string& peer, std::string_view forwarded_for,
                           const std::vector<std::string>& trusted) {
    const auto is_trusted = [&trusted](const std::string& address) {
        return std::find(trusted.begin(), trusted.end(), address) != trusted.end();
    };
    std::string client = canonical_address(peer).value_or(peer);
    // From the right: each entry was added by the proxy to its left's right, the one before it.
    while (is_trusted(client) && !forwarded_for.empty()) {
        const auto comma = forwarded_for.rfind(',');
        const std::string_view entry =
            trimmed(comma == forwarded_for.npos ? forwarded_for : forwarded_for.substr(comma + 1));
        forwarded_for =
            comma == forwarded_for.npos ? std::string_view{} : forwarded_for.substr(0, comma);
        // An empty entry, as in "a,,b", leaves `client` trusted, so the walk goes on to its left.
        // An entry that is no IP address is kept as it stands, and ends the walk unless the
        // trusted list holds that very text.
        if (!entry.empty()) {
            client = canonical_address(entry).value_or(std::string(entry));
        }
    }
    return client;
}

}  // namespace plim::server
