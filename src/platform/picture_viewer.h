#pragma once
// PICEM, the picture viewer built into the emulated PC: shows a PCX file in the 640 x 480
// 16-colour mode. "/v:M" selects that mode, "/k" returns at once and keeps the picture on the
// screen (else it waits for a key and puts back the display mode it found), "/d:X,Y" puts the
// picture's point (X, Y) at the screen's top-left corner.

#include <string_view>

#include "platform/command_interpreter.h"
#include "platform/machine.h"

namespace plim::platform {

// Runs the viewer with its command tail. Whatever is wrong with the options or the file is told
// in one line on the console, and the screen is then left as it was.
void run_picture_viewer(Machine& machine, Console& console, std::string_view arguments);

}  // namespace plim::platform
