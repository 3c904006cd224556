/*
 * Runs one command line inside the emulated machine. The interpreter's own file name is checked
 * first, then the first word is cut off and looked up in a fixed table, and the matching function
 * gets the rest of the line. An unknown name is reported on the console and still counts as a run.
 */
#include "platform/command_interpreter.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/picture_viewer.h"

namespace plim::platform {
namespace {

// A program of the emulated PC: it gets the machine, the console and its command tail.
struct BuiltInProgram {
    std::string_view name;
    void (*run)(Machine& machine, Console& console, std::string_view arguments);
};

constexpr std::array kBuiltInPrograms = {
    BuiltInProgram{"PICEM", run_picture_viewer},
};

constexpr std::array<std::string_view, 2> kProgramExtensions = {".COM", ".EXE"};

bool same_letters(std::string_view a, std::string_view b) {
    // Given both ends, std::equal treats texts of different lengths as unequal. The casts are
    // needed because toupper is undefined for negative char values.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) ==
               std::toupper(static_cast<unsigned char>(y));
    });
}

bool ends_with_letters(std::string_view text, std::string_view ending) {
    // The size test comes first, since the subtraction would wrap around for a text shorter than
    // the ending.
    return text.size() >= ending.size() &&
           same_letters(text.substr(text.size() - ending.size()), ending);
}

std::string_view file_name_of(std::string_view path) {
    // The colon counts as a separator, so "C:COMMAND.COM" gives "COMMAND.COM".
    const auto slash = path.find_last_of("\\/:");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool is_blank(char ch) {
    return ch == ' ' || ch == '\t';
}

// The program's name as typed, without the ".COM" or ".EXE" it may carry.
std::string_view bare_program_name(std::string_view name) {
    for (const std::string_view extension : kProgramExtensions) {
        if (ends_with_letters(name, extension)) {
            // Only one extension comes off: "PICEM.COM.EXE" becomes "PICEM.COM", which matches no
            // program.
            return name.substr(0, name.size() - extension.size());
        }
    }
    return name;
}

// Any path stays part of the name, so "C:\PICEM" is not found. The result points into the constant
// table and stays valid.
const BuiltInProgram* find_program(std::string_view name) {
    const auto bare = bare_program_name(name);
    const auto found = std::find_if(
        kBuiltInPrograms.begin(), kBuiltInPrograms.end(),
        [&](const BuiltInProgram& program) { return same_letters(program.name, bare); });
    return found == kBuiltInPrograms.end() ? nullptr : &*found;
}

}  // namespace

InterpreterStart run_interpreter(Machine& machine, Console& console, std::string_view comspec,
                                 std::string_view command_line) {
    if (!same_letters(file_name_of(comspec), kInterpreterName)) {
        return InterpreterStart::CannotStart;
    }
    const auto name_start = std::find_if_not(command_line.begin(), command_line.end(), is_blank);
    // A slash ends the name as a blank does: "PICEM/X" splits into "PICEM" and "/X".
    const auto name_end = std::find_if(name_start, command_line.end(),
                                       [](char ch) { return is_blank(ch) || ch == '/'; });
    const auto name_offset = static_cast<std::size_t>(name_start - command_line.begin());
    const auto arguments_offset = static_cast<std::size_t>(name_end - command_line.begin());
    const std::string_view name = command_line.substr(name_offset, arguments_offset - name_offset);
    // A blank line ends here, and so does one whose first word starts with a slash.
    if (name.empty()) {
        return InterpreterStart::Ran;
    }
    if (const BuiltInProgram* program = find_program(name)) {
        // The tail keeps its leading separator: "PICEM A" passes " A".
        program->run(machine, console, command_line.substr(arguments_offset));
    } else {
        console.print_line("Bad command or file name");
    }
    return InterpreterStart::Ran;
}

}  // namespace plim::platform
