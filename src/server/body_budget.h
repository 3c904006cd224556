#pragma once
// The bytes the requests' bodies may hold at once, however many connections send them: each
// body takes its share (its length, or the largest for one sent in chunks) before it is read,
// and gives it back once answered; a body over what is left is answered 503 at once.

#include <atomic>
#include <cstddef>

namespace plim::server {

class BodyBudget {
  public:
    explicit BodyBudget(std::size_t bytes) : left_(bytes) {}
    BodyBudget(const BodyBudget&) = delete;
    BodyBudget& operator=(const BodyBudget&) = delete;

    // From any thread: whether `bytes` were left, and are now taken.
    bool take(std::size_t bytes) {
        std::size_t left = left_.load();
        while (left >= bytes && !left_.compare_exchange_weak(left, left - bytes)) {
        }
        return left >= bytes;
    }
    void give(std::size_t bytes) { left_ += bytes; }

  private:
    std::atomic<std::size_t> left_;
};

}  // namespace plim::server
