#pragma once
// SIGINT and SIGTERM, taken as requests to end the program: blocked in the thread that creates
// the watch (and so in every thread started after it) and picked up by polling, so no handler
// runs and nothing is interrupted.

#include <csignal>
#include <optional>

namespace plim::sdl {

class SignalWatch {
  public:
    SignalWatch();
    ~SignalWatch();
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;

    // The number of a signal that came since the last call.
    std::optional<int> take();

  private:
    sigset_t watched_{};
    sigset_t previous_mask_{};
};

}  // namespace plim::sdl
