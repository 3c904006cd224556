#pragma once
// A point of the pointer as the page hands it over: in CSS pixels from the top left corner of the
// box the picture is shown in, with the box's size and the device pixel ratio; and what lies
// under it, by the layout the window gives its picture, of the box's device pixels.

#include "platform/mouse_driver.h"

namespace plim::web {

struct BoxPoint {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    double ratio = 1;
};

// The screen pixel under the point, held to the screen.
platform::PointerPosition screen_pixel(const BoxPoint& point);
// Whether the point lies on the picture.
bool on_picture(const BoxPoint& point);
// Device pixels a screen pixel, as the box shows the picture.
double device_scale(const BoxPoint& point);

}  // namespace plim::web
