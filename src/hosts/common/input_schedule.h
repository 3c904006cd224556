#pragma once
// The scripted and generated input of a run, handed over the same way on every host, so that a
// recording plays back exactly: at each moment the source acts before the script, and a
// script's inputs of one moment keep their order.

#include <optional>
#include <vector>

#include "hosts/common/input.h"
#include "platform/machine.h"
#include "platform/timer.h"

namespace plim::hosts {

class InputSchedule {
  public:
    InputSchedule() = default;
    explicit InputSchedule(std::vector<TimedInput> script, InputSource* source = nullptr)
        : script_(std::move(script)), source_(source) {}

    void set_source(InputSource* source) { source_ = source; }

    // The next moment at which input is due, no earlier than `now`; kForever when none is.
    platform::Nanoseconds next(platform::Nanoseconds now) const;
    // The input due at the machine's time, which is next(): the source's, which may be nothing,
    // else the script's.
    std::optional<Input> take(const platform::Machine& machine);

    bool has_script() const { return !script_.empty(); }
    bool script_over() const { return next_scripted_ >= script_.size(); }
    // Whether a key of the script is still to come.
    bool keys_remain() const;

  private:
    platform::Nanoseconds next_scripted(platform::Nanoseconds now) const;

    std::vector<TimedInput> script_;
    std::size_t next_scripted_ = 0;
    InputSource* source_ = nullptr;
};

}  // namespace plim::hosts
