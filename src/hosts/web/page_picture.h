#pragma once
// A picture file of the page drawn whole into its canvas, before any game draws there: the title
// card's.

#include <string_view>

namespace plim::web {

// Draws the 640 x 480 PCX picture `dos_name` of the page's files in its own colours; false when
// the page has no such file or it is not a picture of the screen's size.
bool draw_picture(std::string_view dos_name);

}  // namespace plim::web
