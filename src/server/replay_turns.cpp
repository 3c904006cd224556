#include "server/replay_turns.h"

#include <algorithm>
#include <thread>

namespace plim::server {

ReplayTurns::ReplayTurns() : at_once_(std::max(1u, std::thread::hardware_concurrency())) {}

ReplayTurns::Turn::Turn(ReplayTurns& turns) : turns_(turns) {
    std::unique_lock lock(turns_.mutex_);
    // Ticket t starts once fewer than at_once_ of the tickets before it are still running.
    const std::uint64_t ticket = turns_.taken_++;
    turns_.ended_.wait(lock, [&] { return ticket < turns_.ended_count_ + turns_.at_once_; });
}

ReplayTurns::Turn::~Turn() {
    {
        const std::lock_guard lock(turns_.mutex_);
        ++turns_.ended_count_;
    }
    turns_.ended_.notify_all();
}

}  // namespace plim::server
