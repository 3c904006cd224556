#pragma once
// How many games each address may send a minute, counted in memory only: addresses are never
// stored. Safe to use from every worker thread at once.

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

}  // namespace plim::server
