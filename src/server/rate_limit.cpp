/*
 * Keeps the times of each counted address's accepted sends, drops those a minute old or more, and
 * refuses a send while per_minute_ of them remain. One mutex guards the map and the sweep time.
 */
#include "server/rate_limit.h"

#include <arpa/inet.h>

#include <algorithm>
#include <array>

namespace plim::server {

bool RateLimit::allow(const std::string& address, Clock::time_point now) {
    if (per_minute_ == 0) {
        return true;
    }
    const Clock::time_point start = now - std::chrono::minutes(1);
    const std::lock_guard lock(mutex_);
    // Addresses that sent nothing for a minute are forgotten, at most once a minute.
    if (now - last_sweep_ >= std::chrono::minutes(1)) {
        forget_before(start);
        last_sweep_ = now;
    }
    auto& sends = sends_[counted_address(address)];
    while (!sends.empty() && sends.front() <= start) {
        sends.pop_front();
    }
    if (sends.size() >= per_minute_) {
        // A refused send is not recorded, so repeated tries do not lengthen the wait.
        return false;
    }
    sends.push_back(now);
    return true;
}

// Called with mutex_ held.
void RateLimit::forget_before(Clock::time_point start) {
    std::erase_if(sends_, [start](const auto& entry) {
        return entry.second.empty() || entry.second.back() <= start;
    });
}

std::string counted_address(const std::string& address) {
    std::array<unsigned char, 16> bytes{};
    if (address.find(':') == address.npos ||
        inet_pton(AF_INET6, address.c_str(), bytes.data()) != 1) {
        return address;
    }
    // Clears the lower 64 bits: 2001:db8:1:2:3:4:5:6 is counted as "2001:db8:1:2::/64".
    std::fill(bytes.begin() + 8, bytes.end(), 0);
    std::array<char, INET6_ADDRSTRLEN> text{};
    return std::string(inet_ntop(AF_INET6, bytes.data(), text.data(), text.size())) + "/64";
}

}  // namespace plim::server
