#pragma once
// The window as a module of its own, which plim loads only when it opens one, so that a headless
// run maps neither SDL nor X: its file name and its one entry, which runs the game in a window as
// `run_window` does.

#include <cstdint>

#include "app/options.h"

namespace plim::app {

inline constexpr char kWindowModuleName[] = "plim-window.so";
inline constexpr char kWindowModuleEntry[] = "plim_run_window";

using WindowModuleEntry = int(const Options& options, std::int64_t wall_speed);

}  // namespace plim::app

extern "C" plim::app::WindowModuleEntry plim_run_window;
