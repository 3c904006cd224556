#pragma once
// Input that a host hands the machine: the pointer moved to a screen pixel or a key pressed, with
// the emulated time at which the machine takes it; and sources that make input as the game goes.

#include <optional>
#include <variant>

#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/mouse_driver.h"
#include "platform/timer.h"

namespace plim::hosts {

using Input = std::variant<platform::PointerPosition, platform::Key>;

struct TimedInput {
    platform::Nanoseconds at = 0;
    Input input;

    friend bool operator==(const TimedInput&, const TimedInput&) = default;
};

// Makes input from what the program shows, for instance a simulated player. A host asks it each
// time it lets time run, before any scripted input.
class InputSource {
  public:
    virtual ~InputSource() = default;
    // The next moment at which the source wants to act, no earlier than `now`. Until the source
    // acts, a later `now` up to that moment gives the same moment: a host may keep it.
    virtual platform::Nanoseconds next_action(platform::Nanoseconds now) const = 0;
    // What the source does at that moment, if anything; the host hands it to the machine.
    virtual std::optional<Input> act(const platform::Machine& machine) = 0;
};

}  // namespace plim::hosts
