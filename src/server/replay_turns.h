#pragma once
// Turns for the replays: at most one a core runs at once, each at full speed, and the others
// start in the order they came, so that no send waits behind later ones.

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace plim::server {

class ReplayTurns {
  public:
    // As many at once as the machine has cores.
    ReplayTurns();

    // Holds a turn while it lives.
    class Turn {
      public:
        explicit Turn(ReplayTurns& turns);
        ~Turn();
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;

      private:
        ReplayTurns& turns_;
    };

  private:
    std::mutex mutex_;
    std::condition_variable ended_;
    std::uint64_t at_once_;
    std::uint64_t taken_ = 0;  // tickets given out
    std::uint64_t ended_count_ = 0;
};

}  // namespace plim::server
