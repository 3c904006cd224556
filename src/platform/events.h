#pragma once
// What the program tells its host besides the screen and the speaker: facts for the trace. The
// program names its phases itself; a host passes the names on without knowing them.

#include <string>
#include <variant>

namespace plim::platform {

struct SeedEvent {
    double value = 0;  // the real the random numbers were seeded with
};
struct ShellEvent {
    std::string command_line;  // as handed to the command interpreter
};
struct ErrorEvent {
    std::string message;
    std::string where;
};
struct ExitEvent {
    int code = 0;
};
struct ScoreEvent {
    int value = 0;  // the program's score, reported whenever it changes
};
struct PhaseEvent {
    std::string name;  // the phase the program enters, as it calls it
};
struct PassesEvent {
    long long count = 0;  // passes of the program's main loop, reported once
};
struct PlimEvent {
    int hole = 0;        // 1 to 12
    bool shown = false;  // a plim stamped onto the hole, or the plim it showed taken away
};
struct PrinterEvent {
    std::string text;  // printed text copied to the printer (Ctrl+PrtSc)
};

using Event = std::variant<SeedEvent, ShellEvent, ErrorEvent, ExitEvent, ScoreEvent, PhaseEvent,
                           PassesEvent, PlimEvent, PrinterEvent>;

}  // namespace plim::platform
