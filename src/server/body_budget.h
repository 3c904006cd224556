#pragma once
// The bytes the requests' bodies may hold at once, however many connections send them, and the
// share of them one address may hold: each body takes its part (its length, or the largest for
// one sent in chunks) before it is read, and gives it back once answered. A body over what is
// left is answered 503 at once, one over what its address may still hold 429, so that one client
// announcing large bodies on many connections cannot keep the others' games out.

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace plim::server {

class BodyBudget {
  public:
    enum class Taken { Yes, NoneLeft, AddressFull };

    BodyBudget(std::size_t bytes, std::size_t per_address)
        : left_(bytes), per_address_(per_address) {}
    BodyBudget(const BodyBudget&) = delete;
    BodyBudget& operator=(const BodyBudget&) = delete;

    // From any thread: whether `bytes` were taken for `address` (counted_address).
    Taken take(std::size_t bytes, const std::string& address);
    // What a take() for the same address took.
    void give(std::size_t bytes, const std::string& address);

  private:
    std::mutex mutex_;
    std::size_t left_;
    std::size_t per_address_;
    std::unordered_map<std::string, std::size_t> held_;  // only addresses holding some
};

}  // namespace plim::server
