#pragma once
// The browser host: the game in a web page, with sound. The program runs in the page's dedicated
// worker, paced by the real-time core, and returns to the browser whenever it is far enough ahead
// of the wall clock. After its end the page keeps the last screen with the score and the best
// score, which the browser keeps, until the player plays again or quits.

#include <functional>

#include "hosts/common/run_log.h"
#include "hosts/realtime/paced_host.h"
#include "platform/host.h"
#include "platform/machine.h"

namespace plim::web {

// Runs the program on the machine and gives its exit code.
using Program = std::function<int(platform::Machine&, platform::Host&)>;

enum class AfterGame { PlayAgain, Quit };

// Runs `program` in the page until it ends and the player has chosen what comes next, with
// `input` played in and everything written to `log`.
AfterGame run_in_page(platform::Machine& machine, realtime::PacedInput input, hosts::RunLog& log,
                      const Program& program);

}  // namespace plim::web
