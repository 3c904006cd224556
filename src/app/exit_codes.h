#pragma once
// The exit code of plim itself, beside the program's own: the command line could not be used.

namespace plim::app {

inline constexpr int kUsageExit = 2;

}  // namespace plim::app
