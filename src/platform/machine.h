#pragma once
// The emulated PC: a plain value made of its parts. It moves only when a host spends time on it.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/disk.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/speaker.h"
#include "platform/timer.h"
#include "platform/vga.h"

namespace plim::platform {

struct MachineSetup {
    std::int64_t time_of_day_hundredths = kNoonHundredths;  // the clock at the start
    std::map<std::string, std::string> environment;         // COMSPEC and the like
    std::shared_ptr<const Disk> disk = std::make_shared<EmptyDisk>();
};

struct Machine {
    explicit Machine(MachineSetup setup = {})
        : timer(setup.time_of_day_hundredths),
          environment(std::move(setup.environment)),
          disk(std::move(setup.disk)) {}

    Vga vga;
    Timer timer;
    MouseDriver mouse;
    Speaker speaker;
    Keyboard keyboard;
    std::map<std::string, std::string> environment;
    std::shared_ptr<const Disk> disk;
    // Set by a host when the program must end now (window closed, signal), with the exit code.
    std::optional<int> quit_request;
};

}  // namespace plim::platform
