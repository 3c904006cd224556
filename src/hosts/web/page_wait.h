#pragma once
// The browser host's wait: the program returns to the browser until the wall clock reaches the
// deadline or the page has input for it, and then takes the player's input that the page holds.
// It yields only when the deadline is at least 8 ms away, since the browser's shortest sleep
// takes some 4 ms; nearer deadlines come round again without waiting. On a test's fast wall clock
// the 8 ms are of that clock, so that the program still yields between its stretches ahead; the
// browser's sleeps then last longer than asked, and the program catches up after each.

#include "hosts/realtime/event_wait.h"
#include "hosts/realtime/wall_clock.h"
#include "hosts/web/page_clock.h"

namespace plim::web {

class PageWait final : public realtime::EventWait {
  public:
    // Tells the worker the clock's speed, for the spans it keeps itself.
    explicit PageWait(const PageClock& clock);

    void wait_until(platform::Nanoseconds wall, realtime::Inbox& inbox) override;

  private:
    // Takes the input the page holds; returns whether there was any.
    static bool collect(realtime::Inbox& inbox);

    const PageClock& clock_;
};

}  // namespace plim::web
