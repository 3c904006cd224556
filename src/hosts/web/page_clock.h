#pragma once
// The wall clock of the browser host: the page's monotonic clock (performance.now()).

#include <emscripten.h>

#include <cmath>

#include "hosts/realtime/wall_clock.h"

namespace plim::web {

class PageClock final : public realtime::WallClock {
  public:
    platform::Nanoseconds now() const override { return from_milliseconds(emscripten_get_now()); }
    static platform::Nanoseconds from_milliseconds(double milliseconds) {
        return std::llround(milliseconds * 1e6);
    }
    static double to_milliseconds(platform::Nanoseconds t) { return static_cast<double>(t) / 1e6; }
};

}  // namespace plim::web
