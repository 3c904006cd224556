#include "platform/command_interpreter.h"

#include <algorithm>
#include <cctype>

namespace plim::platform {
namespace {

bool same_letters(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) ==
               std::toupper(static_cast<unsigned char>(y));
    });
}

std::string_view file_name_of(std::string_view path) {
    const auto slash = path.find_last_of("\\/:");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

InterpreterStart run_interpreter(Machine&, Console& console, std::string_view comspec,
                                 std::string_view) {
    if (!same_letters(file_name_of(comspec), kInterpreterName)) {
        return InterpreterStart::CannotStart;
    }
    console.print_line("Bad command or file name");
    return InterpreterStart::Ran;
}

}  // namespace plim::platform
