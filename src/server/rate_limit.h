#pragma once
// How many games each address may send a minute, counted in memory only: addresses are never
// stored. An IPv6 /64, which one machine or one home is given whole, counts as one address.
// Safe to use from every worker thread at once.

#include <chrono>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace plim::server {

class RateLimit {
  public:
    using Clock = std::chrono::steady_clock;

    // At most `per_minute` sends an address in any minute; 0: no limit.
    explicit RateLimit(std::size_t per_minute) : per_minute_(per_minute) {}

    // Whether `address` may send now; a send it may make is counted.
    bool allow(const std::string& address, Clock::time_point now = Clock::now());

  private:
    void forget_before(Clock::time_point start);

    std::size_t per_minute_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::deque<Clock::time_point>> sends_;
    Clock::time_point last_sweep_{};
};

// What is counted for an address: an IPv4 address itself, an IPv6 address's /64 ("2001:db8::/64"),
// any other text as it is.
std::string counted_address(const std::string& address);

}  // namespace plim::server
