/*
 * Prepares the files and the machine a run starts from, and checks the written files once it is
 * over. `open_run_files` comes first and goes from the least to the most lasting step: it reads
 * the script, plans the run, and only then opens the outputs, so a bad script or plan leaves
 * existing trace and recording files untouched. `check_run_files` takes the same options and
 * streams after the run. Failures go to standard error as one line and come back as an empty
 * result or an exit code.
 */
#include "app/run_setup.h"

#include <cstdlib>
#include <iostream>
#include <sstream>

#include "app/directory_disk.h"
#include "app/local_date.h"

namespace plim::app {
namespace {

// No path counts as success and leaves `out` closed, which is how `trace_stream` and
// `record_stream` come to give null.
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
        files.script = std::move(*script);
    }
    // Without a script the plan is made from a default `Script` and an empty name.
    auto plan = plan_run(options.run, files.script,
                         options.script ? options.script->string() : std::string{}, local_date(),
                         kCommandLineWords);
    if (const auto* error = std::get_if<std::string>(&plan)) {
        std::cerr << "plim: " << *error << "\n";
        return std::nullopt;
    }
    files.plan = std::get<RunPlan>(plan);
    // The trace is opened first: if that fails the recording is not touched, but if the recording
    // fails the trace has already been emptied.
    if (!open_for_writing(options.trace, "trace", files.trace) ||
        !open_for_writing(options.record, "recording", files.record)) {
        return std::nullopt;
    }
    return files;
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
    // The tuples hold pointers because the streams cannot be copied.
    for (auto [path, out, what] : {std::tuple{&options.trace, &files.trace, "trace"},
                                   std::tuple{&options.record, &files.record, "recording"}}) {
        if (!*path) {
            continue;
        }
        // Buffered output may fail only when it is pushed out, so the stream's state is tested
        // after the flush.
        out->flush();
        if (!*out) {
            std::cerr << "plim: cannot write the " << what << " " << (*path)->string() << "\n";
            complete = false;
        }
    }
    return exit_code == 0 && !complete ? 1 : exit_code;
}

}  // namespace plim::app
