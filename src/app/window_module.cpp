// The window of a build with one: its module, found beside the running program (the build tree)
// or where it is installed, loaded at the first window and kept for the rest of the process.

#include <dlfcn.h>

#include <filesystem>
#include <iostream>
#include <system_error>

#include "app/exit_codes.h"
#include "app/window_module.h"
#include "app/window_run.h"

namespace plim::app {
namespace {

std::filesystem::path window_module_path() {
    std::error_code no_executable;
    const std::filesystem::path beside =
        std::filesystem::read_symlink("/proc/self/exe", no_executable).parent_path() /
        kWindowModuleName;
    std::error_code unknown;
    if (!no_executable && std::filesystem::exists(beside, unknown)) {
        return beside;
    }
    return std::filesystem::path(PLIM_INSTALLED_MODULE_DIR) / kWindowModuleName;
}

}  // namespace

int run_window(const Options& options, std::int64_t wall_speed) {
    const std::filesystem::path path = window_module_path();
    void* const module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::cerr << "plim: the window cannot be opened (" << dlerror()
                  << "); run it with --headless\n";
        return kUsageExit;
    }
    auto* const entry = reinterpret_cast<WindowModuleEntry*>(dlsym(module, kWindowModuleEntry));
    if (!entry) {
        std::cerr << "plim: " << path.string() << " is not plim's window module\n";
        return kUsageExit;
    }
    return entry(options, wall_speed);
}

}  // namespace plim::app
