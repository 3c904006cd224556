/*
 * Plays one game from start to finish in memory: a machine whose clock is derived from the date
 * runs the game on a headless host, which takes its input from the given player and afterwards
 * yields the recording and the score.
 */
#include "played_game.h"

#include <sstream>
#include <utility>

#include "game/driver.h"
#include "hosts/common/daily_clock.h"
#include "hosts/headless/headless_host.h"
#include "services/services.h"

namespace plim::testing {

PlayedGame played_game(hosts::InputSource& player, const hosts::CalendarDate& date,
                       std::optional<hosts::PointerKind> pointer,
                       std::shared_ptr<const platform::Disk> pictures) {
    platform::Machine machine(
        platform::MachineSetup{.time_of_day_hundredths = hosts::daily_clock_hundredths(date),
                               .environment = {},
                               .disk = std::move(pictures)});
    hosts::RecordingHeader header;
    // The header's date must be the one that set the machine's clock.
    header.daily = date;
    header.pointer = pointer;
    std::ostringstream recording;
    headless::HeadlessHost host({}, {}, nullptr, &recording, header);
    host.set_input_source(&player);
    services::run_program(machine, host, game::run_game, services::kDefaultRequestsPerSecond);
    host.finish(machine);
    return {recording.str(), host.score()};
}

}  // namespace plim::testing
