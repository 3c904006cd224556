// plim: Zapt the Plim, the arcade game of plims popping out of twelve holes.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/data_directory.h"
#include "app/exit_codes.h"
#include "app/headless_run.h"
#include "app/kept_games.h"
#include "app/options.h"
#include "app/window_run.h"

namespace {

// The null test comes first because getenv returns null for an unset variable; one set to nothing
// counts as unset too.
std::optional<std::filesystem::path> environment_path(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? std::optional<std::filesystem::path>(value) : std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace plim::app;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    auto parsed = parse_options(arguments);
    if (const auto* error = std::get_if<UsageError>(&parsed)) {
        std::cerr << "plim: " << error->message << "\nTry 'plim --help'.\n";
        return kUsageExit;
    }
    auto& options = std::get<Options>(parsed);
    // Passing an error code keeps read_symlink from throwing where the link cannot be read; the
    // path is then empty.
    std::error_code no_executable;
    const auto candidates = data_directory_candidates({
        .given = options.data_dir,
        .xdg_data_home = environment_path("XDG_DATA_HOME"),
        .home = environment_path("HOME"),
        .executable = std::filesystem::read_symlink("/proc/self/exe", no_executable),
    });
    // The choice replaces what --data-dir gave, while the candidates stay for the help text and
    // the message on missing pictures.
    options.data_dir = choose_data_directory(candidates);
    if (options.help) {
        std::cout << usage_text() << "\n" << describe_candidates(candidates);
        return 0;
    }
    if (options.version) {
        std::cout << "plim " << PLIM_VERSION << "\n";
        return 0;
    }
    if (options.scores) {
        return print_kept_games(std::cout, std::cerr);
    }
    // Only the window keeps a wall clock.
    const auto wall_speed =
        options.headless ? std::int64_t{1} : parse_wall_speed(std::getenv(kWallSpeedVariable));
    // A headless run always holds the number 1 here, so a bad value in the variable cannot stop
    // it.
    if (const auto* error = std::get_if<UsageError>(&wall_speed)) {
        std::cerr << "plim: " << error->message << "\n";
        return kUsageExit;
    }
    // From here a watched replay runs as an ordinary script. parse_options has refused --watch
    // beside --script, so no script is overwritten, and replay_to_watch has already printed its
    // reason when it returns nothing.
    if (options.watch) {
        options.script = replay_to_watch(*options.watch, std::cerr);
        if (!options.script) {
            return kUsageExit;
        }
    }
    // Missing pictures are only reported; the run goes on.
    if (const auto missing = missing_pictures(*options.data_dir); !missing.empty()) {
        std::cerr << "plim: " << describe_missing(missing, candidates) << "\n";
    }
    if (!options.headless) {
        return run_window(options, std::get<std::int64_t>(wall_speed));
    }
    return run_headless(options);
}
