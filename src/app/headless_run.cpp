#include "app/headless_run.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "app/run_setup.h"
#include "game/driver.h"
#include "hosts/headless/autoplayer.h"
#include "hosts/headless/headless_host.h"
#include "services/services.h"

namespace plim::app {
namespace {

constexpr int kUsageExit = 2;

std::optional<headless::Script> load_script(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "plim: cannot read the script " << path.string() << "\n";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto parsed = headless::parse_script(text.str());
    if (const auto* error = std::get_if<headless::ScriptError>(&parsed)) {
        std::cerr << "plim: " << path.string() << ": " << error->message() << "\n";
        return std::nullopt;
    }
    return std::get<headless::Script>(std::move(parsed));
}

}  // namespace

int run_headless(const Options& options) {
    headless::Script script;
    if (options.script) {
        auto loaded = load_script(*options.script);
        if (!loaded) {
            return kUsageExit;
        }
        script = std::move(*loaded);
    }
    std::ofstream trace;
    if (!open_trace(options, trace)) {
        return kUsageExit;
    }
    platform::Machine machine(machine_setup(options, options.clock_hundredths));
    headless::HeadlessHost host(std::move(script), options.shots, options.trace ? &trace : nullptr);
    headless::Autoplayer autoplayer(options.autoplay_seed);
    if (options.autoplay) {
        host.set_input_source(&autoplayer);
    }
    int exit_code = services::run_program(machine, host, game::run_game, options.requests_per_second);
    const auto problems = host.finish(machine);
    for (const auto& problem : problems) {
        std::cerr << "plim: " << problem << "\n";
    }
    trace.flush();
    if (options.trace && !trace) {
        std::cerr << "plim: cannot write the trace " << options.trace->string() << "\n";
    }
    if (exit_code == 0 && (!problems.empty() || (options.trace && !trace))) {
        exit_code = 1;
    }
    std::cout << "score " << host.score() << "\n";
    return exit_code;
}

}  // namespace plim::app
