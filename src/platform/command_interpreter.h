#pragma once
// The command interpreter of the emulated PC and its built-in programs. Nothing on the host is
// ever executed: every program it knows is part of this machine.

#include <string>
#include <string_view>
#include <vector>

#include "platform/machine.h"

namespace plim::platform {

// What a program run by the interpreter may ask of the run-time that started it.
class Console {
  public:
    virtual ~Console() = default;
    // Prints the text at the text cursor, then moves to a new line.
    virtual void print_line(std::string_view text) = 0;
    // Returns at the next key pressed.
    virtual void wait_for_key() = 0;
};

enum class InterpreterStart { Ran, CannotStart };

// The interpreter's file name, as `COMSPEC` must end for it to start.
inline constexpr std::string_view kInterpreterName = "COMMAND.COM";

// Starts the interpreter named by `comspec` with the arguments "/C " and `command_line`, which
// runs the command and returns. Only a `comspec` whose file name is COMMAND.COM starts. The
// command's first word names a built-in program (PICEM), in any case and with or without ".COM"
// or ".EXE"; any other name gets "Bad command or file name".
InterpreterStart run_interpreter(Machine& machine, Console& console, std::string_view comspec,
                                 std::string_view command_line);

}  // namespace plim::platform
