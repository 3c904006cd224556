/*
 * Runs the command interpreter with different COMSPEC values and command lines, and checks both
 * whether it starts and what it prints. Two parameterised suites share the work: one varies the
 * interpreter's path and keeps the command fixed, the other keeps a good path and varies the
 * command. Each test makes its own machine and console, so no output carries over from one case to
 * the next.
 */
#include "platform/command_interpreter.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "program_console.h"

namespace plim::test {
namespace {

using platform::InterpreterStart;

struct Comspec {
    const char* value;
    InterpreterStart start;
};

// GoogleTest finds this by the parameter's type, so it has to stay in the type's namespace.
// Without it a failure would show the raw bytes of the struct.
void PrintTo(const Comspec& param, std::ostream* out) {
    *out << '"' << param.value << '"';
}

class Interpreters : public ::testing::TestWithParam<Comspec> {};

// DIR is no built-in program, so an interpreter that starts prints exactly one line, and one that
// cannot start prints nothing.
TEST_P(Interpreters, OnlyCommandComStarts) {
    platform::Machine machine;
    RecordingConsole console;
    EXPECT_EQ(platform::run_interpreter(machine, console, GetParam().value, "DIR"),
              GetParam().start);
    const std::vector<std::string> printed =
        GetParam().start == InterpreterStart::Ran
            ? std::vector<std::string>{"Bad command or file name"}
            : std::vector<std::string>{};
    EXPECT_EQ(console.lines, printed);
}

// Only the last part of the path counts, in any case of letters. A backslash, a slash or a drive's
// colon ends the part before it, so "C:Command.Com" starts, while a trailing backslash leaves an
// empty name and does not.
INSTANTIATE_TEST_SUITE_P(
    Comspec, Interpreters,
    ::testing::Values(Comspec{"\\COMMAND.COM", InterpreterStart::Ran},
                      Comspec{"C:\\DOS\\command.com", InterpreterStart::Ran},
                      Comspec{"/bin/COMMAND.COM", InterpreterStart::Ran},
                      Comspec{"C:Command.Com", InterpreterStart::Ran},
                      Comspec{"CMD.EXE", InterpreterStart::CannotStart},
                      Comspec{"C:\\DOS\\COMMAND.EXE", InterpreterStart::CannotStart},
                      Comspec{"COMMAND.COM.OLD", InterpreterStart::CannotStart},
                      Comspec{"C:\\COMMAND.COM\\", InterpreterStart::CannotStart},
                      Comspec{"", InterpreterStart::CannotStart}));

struct CommandLine {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    const char* line;
    std::vector<std::string> printed;
};

void PrintTo(const CommandLine& param, std::ostream* out) {
    *out << param.name;
}

class CommandLines : public ::testing::TestWithParam<CommandLine> {};

// PICEM with no file answers "No picture file given", which tells that it ran.
TEST_P(CommandLines, RunTheBuiltInProgramOfThatName) {
    platform::Machine machine;
    RecordingConsole console;
    EXPECT_EQ(platform::run_interpreter(machine, console, "C:\\COMMAND.COM", GetParam().line),
              InterpreterStart::Ran);
    EXPECT_EQ(console.lines, GetParam().printed);
}

const std::vector<std::string> kViewerRan = {"No picture file given"};
const std::vector<std::string> kUnknown = {"Bad command or file name"};

// Leading blanks are skipped, and a slash ends the name even without a space. COM and EXE are
// accepted as extensions, but a path before the name is not. An empty or blank line still counts
// as a start and prints nothing.
INSTANTIATE_TEST_SUITE_P(
    Names, CommandLines,
    ::testing::Values(CommandLine{"Upper", "PICEM", kViewerRan},
                      CommandLine{"Lower", "picem /k", kViewerRan},
                      CommandLine{"WithCom", "Picem.Com /k", kViewerRan},
                      CommandLine{"WithExe", "  PICEM.EXE /v:M", kViewerRan},
                      CommandLine{"SwitchRightAfterTheName", "PICEM/k", kViewerRan},
                      CommandLine{
                          "ArgumentsGoToTheProgram", "PICEM NOPE.PCX", {"NOPE.PCX not found"}},
                      CommandLine{"OtherExtension", "PICEM.BAT", kUnknown},
                      CommandLine{"LongerName", "PICEMX", kUnknown},
                      CommandLine{"WithPath", "C:\\PICEM", kUnknown},
                      CommandLine{"Unknown", "FORMAT C:", kUnknown}, CommandLine{"Empty", "", {}},
                      CommandLine{"Blank", "   ", {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace plim::test
