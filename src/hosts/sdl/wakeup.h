#pragma once
// A descriptor that another thread (the audio thread) makes ready to end the window host's wait,
// and the wait empties again.

namespace plim::sdl {

class Wakeup {
  public:
    Wakeup();
    ~Wakeup();
    Wakeup(const Wakeup&) = delete;
    Wakeup& operator=(const Wakeup&) = delete;

    // Ends a wait in progress, or the next one; safe from any thread at any time.
    void wake() const;
    // What the wait watches: -1 when the system gave none.
    int descriptor() const { return descriptor_; }
    // After the descriptor was ready: ready no more.
    void take() const;

  private:
    int descriptor_;
};

}  // namespace plim::sdl
