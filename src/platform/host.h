#pragma once
// The boundary between the emulated PC and what runs it: a host spends emulated time, delivers
// input and takes the program's output.

#include "platform/events.h"
#include "platform/machine.h"

namespace plim::platform {

enum class Wake {
    AtDeadline,  // run on to the deadline
    OnKeyboard,  // or stop right after the first key event
    ForKey,      // the same, where the program waits for a key: every key pressed is its answer
};

// Whether a wait stops right after the first key event.
constexpr bool stops_on_key(Wake wake) {
    return wake != Wake::AtDeadline;
}

class Host {
  public:
    virtual ~Host() = default;
    // Lets the machine's time run on to `deadline`, handing it the input that falls due on the
    // way. Returns early after a key event when asked to, and always when a quit is requested.
    virtual void run_until(Machine& machine, Nanoseconds deadline, Wake wake) = 0;
    // Before when time may pass without the host: nothing of its own falls due earlier (no input,
    // no picture to take), as long as the machine starts no tone and no quit is requested. The
    // run-time lets its requests' time pass up to there by itself and asks again after the next
    // run_until. By default nothing is quiet: every request's time goes through the host.
    virtual Nanoseconds quiet_until(const Machine& machine) const { return machine.timer.now(); }
    // A fact about the program, at the machine's current time.
    virtual void record(Machine& machine, const Event& event) = 0;
};

}  // namespace plim::platform
