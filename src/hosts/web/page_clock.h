#pragma once
// The wall clock of the browser host: the page's monotonic clock (performance.now()), at its own
// pace or, for a test, a whole number of times faster from the moment it is made.

#include <emscripten.h>

#include <cmath>
#include <cstdint>

#include "hosts/realtime/wall_clock.h"

namespace plim::web {

class PageClock final : public realtime::WallClock {
  public:
    explicit PageClock(std::int64_t speed = 1)
        : pace_{speed, from_milliseconds(emscripten_get_now())} {}

    platform::Nanoseconds now() const override {
        return pace_.wall_at(from_milliseconds(emscripten_get_now()));
    }
    std::int64_t speed() const override { return pace_.speed; }

    static platform::Nanoseconds from_milliseconds(double milliseconds) {
        return std::llround(milliseconds * 1e6);
    }
    static double to_milliseconds(platform::Nanoseconds t) { return static_cast<double>(t) / 1e6; }

  private:
    realtime::WallPace pace_;
};

}  // namespace plim::web
