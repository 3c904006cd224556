/*
 * Plays one game from the command line's files to its end, then settles the exit code and prints
 * the score. The code passes through three stages: the program's own result, the problems the host
 * reports on finishing, and the check of the run's files.
 */
#include "app/headless_run.h"

#include <iostream>

#include "app/exit_codes.h"
#include "app/game_recipe.h"
#include "app/playing_field.h"
#include "app/run_setup.h"
#include "game/driver.h"
#include "hosts/common/autoplayer.h"
#include "hosts/headless/headless_host.h"
#include "services/services.h"

namespace plim::app {

int run_headless(const Options& options, hosts::InputSource* player,
                 std::optional<hosts::PointerKind> pointer) {
    auto files = open_run_files(options);
    if (!files) {
        return kUsageExit;
    }
    const std::int64_t speed = files->plan.requests_per_second;
    // The script's clock is read here, before the script is moved into the host below.
    platform::Machine machine(machine_setup(
        options,
        start_clock(files->script, files->plan.clock_hundredths, kHeadlessClockHundredths)));
    hosts::RecordingHeader header = game_header(files->plan);
    header.pointer = pointer;
    headless::HeadlessHost host(std::move(files->script), options.shots, files->trace_stream(),
                                files->record_stream(), std::move(header));
    // Declared outside the branch because the host keeps a pointer to it throughout the run.
    std::optional<hosts::Autoplayer> autoplayer;
    if (player) {
        host.set_input_source(player);
    } else if (files->plan.autoplay_seed) {
        host.set_input_source(
            &autoplayer.emplace(*files->plan.autoplay_seed, game_playing_field()));
    }
    int exit_code = services::run_program(machine, host, game::run_game, speed);
    const auto problems = host.finish(machine);
    for (const auto& problem : problems) {
        std::cerr << "plim: " << problem << "\n";
    }
    // Problems turn only a success into 1; a failure code from the program itself is kept.
    if (exit_code == 0 && !problems.empty()) {
        exit_code = 1;
    }
    exit_code = check_run_files(options, *files, exit_code);
    std::cout << "score " << host.score() << "\n";
    return exit_code;
}

}  // namespace plim::app
