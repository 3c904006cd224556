#pragma once
// SIGINT and SIGTERM, taken as requests to end the program: blocked while the watch lives and
// read from a descriptor that the event wait watches, so no handler runs and nothing is
// interrupted, and a signal ends any wait at once.

#include <csignal>
#include <optional>

namespace plim::sdl {

class SignalWatch {
  public:
    SignalWatch();
    ~SignalWatch();
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;

    // Readable when a signal came; -1 where the system has no such descriptor.
    int descriptor() const { return descriptor_; }
    // The number of a signal that came since the last call.
    std::optional<int> take();

  private:
    sigset_t watched_{};
    sigset_t previous_mask_{};
    int descriptor_ = -1;
};

}  // namespace plim::sdl
