#pragma once
// The browser host's wait: the program returns to the browser until the wall clock reaches the
// deadline or the page has input for it, and then takes the player's input that the page holds.
// It yields only when the deadline is at least 8 ms away, since the browser's shortest sleep
// takes some 4 ms; nearer deadlines come round again without waiting.

#include "hosts/realtime/event_wait.h"
#include "hosts/realtime/wall_clock.h"
#include "hosts/web/page_clock.h"

namespace plim::web {

class PageWait final : public realtime::EventWait {
  public:
    explicit PageWait(const PageClock& clock) : clock_(clock) {}

    void wait_until(platform::Nanoseconds wall, realtime::Inbox& inbox) override;

  private:
    // Takes the input the page holds; returns whether there was any.
    static bool collect(realtime::Inbox& inbox);

    const PageClock& clock_;
};

}  // namespace plim::web
