#pragma once
// A fixed number of threads that run the jobs they are given in the order they came: the replays
// one a core, each at full speed, so that no game waits behind a later one.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace plim::server {

class WorkerPool {
  public:
    explicit WorkerPool(std::size_t threads);
    // Waits for the jobs running; those not started are dropped.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // From any thread.
    void post(std::function<void()> job);

  private:
    void work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

// The cores this process may run on (its affinity, as `taskset` sets it), at least 1.
std::size_t usable_cores();

}  // namespace plim::server
