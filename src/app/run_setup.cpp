#include "app/run_setup.h"

#include <cstdlib>
#include <iostream>
#include <sstream>

#include "app/directory_disk.h"
#include "app/local_date.h"
#include "hosts/common/daily_clock.h"

namespace plim::app {
namespace {

bool open_for_writing(const std::optional<std::filesystem::path>& path, const char* what,
                      std::ofstream& out) {
    if (!path) {
        return true;
    }
    out.open(*path, std::ios::binary | std::ios::trunc);
    if (!out) {
        std::cerr << "plim: cannot write the " << what << " " << path->string() << "\n";
        return false;
    }
    return true;
}

std::optional<hosts::Script> load_script(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "plim: cannot read the script " << path.string() << "\n";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto parsed = hosts::parse_script(text.str());
    if (const auto* error = std::get_if<hosts::ScriptError>(&parsed)) {
        std::cerr << "plim: " << path.string() << ": " << error->message() << "\n";
        return std::nullopt;
    }
    return std::get<hosts::Script>(std::move(parsed));
}

}  // namespace

std::optional<RunFiles> open_run_files(const Options& options) {
    RunFiles files;
    if (options.script) {
        auto script = load_script(*options.script);
        if (!script) {
            return std::nullopt;
        }
        if (script->clock_hundredths && (options.clock_given || options.daily)) {
            std::cerr << "plim: " << options.script->string()
                      << " starts with its own clock line; leave out "
                      << (options.daily ? "--daily" : "--clock") << "\n";
            return std::nullopt;
        }
        if (script->header.requests_per_second && options.speed_given) {
            std::cerr << "plim: " << options.script->string()
                      << " says its own speed; leave out --speed\n";
            return std::nullopt;
        }
        files.script = std::move(*script);
    }
    files.daily = options.daily ? std::optional(options.daily_date.value_or(local_date()))
                                : files.script.header.daily;
    if (!open_for_writing(options.trace, "trace", files.trace) ||
        !open_for_writing(options.record, "recording", files.record)) {
        return std::nullopt;
    }
    return files;
}

std::optional<std::int64_t> given_clock(const Options& options, const RunFiles& files) {
    if (options.clock_given) {
        return options.clock_hundredths;
    }
    if (files.daily) {
        return hosts::daily_clock_hundredths(*files.daily);
    }
    return std::nullopt;
}

std::int64_t run_speed(const Options& options, const RunFiles& files) {
    return files.script.header.requests_per_second.value_or(options.requests_per_second);
}

platform::MachineSetup machine_setup(const Options& options, std::int64_t time_of_day_hundredths) {
    platform::MachineSetup setup;
    setup.disk =
        std::make_shared<DirectoryDisk>(options.data_dir.value_or(std::filesystem::path{}));
    setup.time_of_day_hundredths = time_of_day_hundredths;
    // An empty COMSPEC names no interpreter: it counts as unset.
    if (const char* comspec = std::getenv("COMSPEC"); comspec && *comspec) {
        setup.environment["COMSPEC"] = comspec;
    }
    return setup;
}

int check_run_files(const Options& options, RunFiles& files, int exit_code) {
    bool complete = true;
    for (auto [path, out, what] : {std::tuple{&options.trace, &files.trace, "trace"},
                                   std::tuple{&options.record, &files.record, "recording"}}) {
        if (!*path) {
            continue;
        }
        out->flush();
        if (!*out) {
            std::cerr << "plim: cannot write the " << what << " " << (*path)->string() << "\n";
            complete = false;
        }
    }
    return exit_code == 0 && !complete ? 1 : exit_code;
}

}  // namespace plim::app
