/*
 * Runs a command line as one request: it checks the length, picks the interpreter, records the
 * command and hands both to the platform. What the interpreter prints and its waits for a key come
 * back to the run-time through a console adapter that lives only for that call.
 */
#include "services/shell.h"

#include <string>

#include "platform/command_interpreter.h"

namespace plim::services {
namespace {

// The console that the interpreter's programs print to and wait on.
class RunTimeConsole final : public platform::Console {
  public:
    explicit RunTimeConsole(RunTime& runtime) : runtime_(runtime) {}

    void print_line(std::string_view text) override { runtime_.print_line(text); }

    void wait_for_key() override { runtime_.wait_for_key(platform::kForever); }

  private:
    RunTime& runtime_;
};

}  // namespace

void Shell::run_command(std::string_view command_line) {
    runtime_.request([&] {
        if (command_line.size() > kLongestCommandLine) {
            runtime_.fail(RunTimeError::IllegalFunctionCall, "shell");
        }
        const auto& environment = runtime_.machine().environment;
        const auto comspec = environment.find("COMSPEC");
        // Only a missing COMSPEC selects the default; one set to an empty string is passed on as
        // it is.
        const std::string interpreter =
            comspec == environment.end() ? std::string(kDefaultComspec) : comspec->second;
        runtime_.record_shell(command_line);
        RunTimeConsole console(runtime_);
        const auto started =
            platform::run_interpreter(runtime_.machine(), console, interpreter, command_line);
        if (started == platform::InterpreterStart::CannotStart) {
            runtime_.fail(RunTimeError::IllegalFunctionCall, "shell");
        }
    });
}

}  // namespace plim::services
