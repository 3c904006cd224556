#pragma once
// The mouse routines: show, hide, read the position and select one of the six built-in pointer
// shapes. Each is one request to the resident mouse driver; the buttons are never read.

#include <array>
#include <cstdint>
#include <optional>

#include "platform/mouse_driver.h"
#include "services/runtime.h"

namespace plim::services {

inline constexpr int kPointerShapeCount = 6;

// The built-in graphics pointers: 0 hourglass, 1 arrow, 2 pointing hand, 3 crosshair,
// 4 framed square, 5 fist.
extern const std::array<platform::PointerShape, kPointerShapeCount> kPointerShapes;

// The table entry that a shape number selects: only its low three bits count, and 6 and 7 have
// no entry.
std::optional<platform::PointerShape> pointer_shape_for(std::int16_t shape);

class Mouse {
  public:
    explicit Mouse(RunTime& runtime) : runtime_(runtime) {}

    void MouseShow();
    void MouseHide();
    // The pointer's column and row in screen pixels, also while it is hidden.
    void MouseGetPosition(std::int16_t& x, std::int16_t& y);
    // A number whose low three bits are 6 or 7 leaves the pointer as it is.
    void MouseSetPointerShape(std::int16_t shape);

  private:
    RunTime& runtime_;
};

}  // namespace plim::services
