#pragma once
// One whole day's game on the headless host, in this process, played by an input source of the
// tests: its recording's text, with the pointer's kind in its header, and its score.

#include <memory>
#include <optional>
#include <string>

#include "hosts/common/calendar_date.h"
#include "hosts/common/input.h"
#include "hosts/common/script.h"
#include "platform/disk.h"

namespace plim::testing {

struct PlayedGame {
    std::string recording;
    int score = 0;
};

PlayedGame played_game(hosts::InputSource& player, const hosts::CalendarDate& date,
                       std::optional<hosts::PointerKind> pointer,
                       std::shared_ptr<const platform::Disk> pictures);

}  // namespace plim::testing
