#pragma once
// The trace of a run: JSON Lines, one object an event, each with "t" (seconds since the
// start) and "ev".

#include <ostream>
#include <string_view>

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

  private:
    std::ostream& out_;
};

}  // namespace plim::hosts
