#pragma once
// The X server going away under the game: Xlib would end the process by itself, losing what the
// trace and the recording still buffer. While a DisplayLoss lives, the loss is the program's own
// end instead: `on_loss` runs (it writes and flushes what it must), one line beginning "plim:"
// goes to standard error, and the process ends with exit code 1.

#include <functional>

namespace plim::sdl {

class DisplayLoss {
  public:
    explicit DisplayLoss(std::function<void()> on_loss);
    ~DisplayLoss();
    DisplayLoss(const DisplayLoss&) = delete;
    DisplayLoss& operator=(const DisplayLoss&) = delete;
};

}  // namespace plim::sdl
