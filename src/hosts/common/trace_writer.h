#pragma once
// The trace of a run: JSON Lines, one object an event, each with "t" (seconds since the
// start) and "ev"; a host's own event has "host":true besides.

#include <ostream>
#include <string_view>

#include "hosts/common/host_event.h"
#include "platform/events.h"
#include "platform/keyboard.h"
#include "platform/speaker.h"
#include "platform/timer.h"

namespace plim::hosts {

class TraceWriter {
  public:
    explicit TraceWriter(std::ostream& out) : out_(out) {}

    void event(platform::Nanoseconds t, const platform::Event& event);
    void tone(const platform::SpeakerChange& change);
    void key(platform::Nanoseconds t, const platform::Key& key);
    void host(platform::Nanoseconds t, const HostEvent& event);

  private:
    std::ostream& out_;
};

}  // namespace plim::hosts
