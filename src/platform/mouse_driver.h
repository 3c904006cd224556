#pragma once
// The resident mouse driver: pointer position in screen pixels, visibility and the graphics
// pointer (screen mask, pointer mask and hot spot). Buttons are not emulated: nothing reads them.

#include <array>
#include <cstdint>

namespace plim::platform {

struct PointerShape {
    std::array<std::uint16_t, 16> screen_mask{};   // one word a row, bit 15 is column 0
    std::array<std::uint16_t, 16> pointer_mask{};  // the same layout
    int hot_spot_column = 0;
    int hot_spot_row = 0;
    friend bool operator==(const PointerShape&, const PointerShape&) = default;
};

// The driver's own arrow, used until the program defines a shape.
extern const PointerShape kDefaultPointer;

struct PointerPosition {
    int x = 320;
    int y = 240;
    friend bool operator==(const PointerPosition&, const PointerPosition&) = default;
};

class MouseDriver {
public:
    // Function 1: show. The visibility counter rises towards 0 (shown) and never above it.
    void show();
    // Function 2: hide. Each hide needs one more show before the pointer is seen again.
    void hide() { --visibility_; }
    bool visible() const { return visibility_ == 0; }

    // Function 3: the position, in screen pixels.
    PointerPosition position() const { return position_; }
    // The player moved the mouse; the position is kept on the screen.
    void move_to(PointerPosition position);

    // Function 9: define the graphics pointer.
    void set_shape(const PointerShape& shape) { shape_ = shape; }
    const PointerShape& shape() const { return shape_; }

private:
    int visibility_ = -1;  // hidden until the program shows it
    PointerPosition position_{};
    PointerShape shape_ = kDefaultPointer;
};

}  // namespace plim::platform
