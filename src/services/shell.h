#pragma once
// Running a command through the command interpreter named by COMSPEC.

#include <string_view>

#include "services/runtime.h"

namespace plim::services {

inline constexpr std::size_t kLongestCommandLine = 124;
inline constexpr std::string_view kDefaultComspec = "\\COMMAND.COM";

class Shell {
public:
    explicit Shell(RunTime& runtime) : runtime_(runtime) {}

    // Runs "/C " and the command line through the interpreter and returns when it ends. Screen
    // contents, mode and palette stay as the command leaves them; its outcome is not reported.
    void run_command(std::string_view command_line);

private:
    RunTime& runtime_;
};

}  // namespace plim::services
