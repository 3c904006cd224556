/*
 * Lets emulated time pass through the host, prints messages and ends the program. Waiting comes
 * down to wait, which runs the host and then looks for a quit; endings come down to finish, which
 * records the exit and throws ProgramEnd, so no statement after such a call runs.
 */
#include "services/runtime.h"

#include <algorithm>

#include "services/numbers.h"

namespace plim::services {

using platform::Nanoseconds;
using platform::Wake;

std::string_view message_of(RunTimeError error) {
    switch (error) {
        case RunTimeError::IllegalFunctionCall:
            return "Illegal function call";
        case RunTimeError::Overflow:
            return "Overflow";
        case RunTimeError::SubscriptOutOfRange:
            return "Subscript out of range";
        case RunTimeError::OutOfMemory:
            return "Out of memory";
    }
    // Reached only by a value outside the enumeration.
    return "Internal error";
}

// A rate below 1 counts as 1, which keeps the divisor positive. At the default of 10,000 requests
// a second, one request costs 100,000 ns.
RunTime::RunTime(platform::Machine& machine, platform::Host& host, std::int64_t requests_per_second)
    : machine_(machine),
      host_(host),
      request_cost_(platform::kNanosecondsPerSecond /
                    std::max<std::int64_t>(requests_per_second, 1)) {}

void RunTime::wait(Nanoseconds deadline, Wake wake) {
    host_.run_until(machine_, deadline, wake);
    // Asked anew after every run, because spend_request_time moves the timer without the host
    // until this moment.
    quiet_until_ = host_.quiet_until(machine_);
    if (machine_.quit_request) {
        finish(*machine_.quit_request);
    }
}

void RunTime::answer_break() {
    // A quit comes first, so it ends the program without the prompts and the wait for a key below.
    if (machine_.quit_request) {
        finish(*machine_.quit_request);
    }
    if (machine_.keyboard.take_break()) {
        print_line("*Break*");
        print_line("Hit any key to return to system");
        // With the break check on, another Ctrl+Break during this wait would start answer_break
        // again from inside itself.
        wait_for_key(platform::kForever, BreakCheck::None);
        finish(0);
    }
    // One return from the wait need not mean that the pause is over, so the state is read again
    // each time; a quit leaves the loop through wait.
    while (machine_.keyboard.paused()) {
        wait(platform::kForever, Wake::OnKeyboard);
    }
}

void RunTime::print_line(std::string_view text) {
    for (const char ch : text) {
        // Without the cast, characters above 127 would become negative codes where char is signed.
        machine_.vga.put_char(static_cast<unsigned char>(ch), text_colour_);
    }
    machine_.vga.new_line();
    if (machine_.keyboard.printer_echo()) {
        record(platform::PrinterEvent{std::string(text) + "\n"});
    }
}

void RunTime::record(const platform::Event& event) {
    host_.record(machine_, event);
}

void RunTime::record_seed(double value) {
    record(platform::SeedEvent{value});
}

void RunTime::record_shell(std::string_view command_line) {
    record(platform::ShellEvent{std::string(command_line)});
}

void RunTime::record_score(int score) {
    record(platform::ScoreEvent{score});
}

void RunTime::record_phase(std::string_view name) {
    record(platform::PhaseEvent{std::string(name)});
}

void RunTime::record_passes(long long count) {
    record(platform::PassesEvent{count});
}

void RunTime::record_plim(int hole, bool shown) {
    record(platform::PlimEvent{hole, shown});
}

void RunTime::wait_for_key(Nanoseconds deadline) {
    wait_for_key(deadline, BreakCheck::AfterEachWait);
}

void RunTime::wait_for_key(Nanoseconds deadline, BreakCheck checks) {
    // Comparing counts, not looking into the buffer, keeps keys pressed before the call from
    // ending the wait. A deadline already reached returns at once.
    const auto presses = machine_.keyboard.ordinary_presses();
    while (machine_.keyboard.ordinary_presses() == presses && now() < deadline) {
        wait(deadline, Wake::ForKey);
        if (checks == BreakCheck::AfterEachWait) {
            break_check();
        }
    }
}

void RunTime::fail(RunTimeError error, std::string_view where) {
    // Set before the wait below, so that a quit with code 0 during that wait still ends with code
    // 1.
    failed_ = true;
    const std::string message(message_of(error));
    record(platform::ErrorEvent{message, std::string(where)});
    print_line(message + " in " + std::string(where));
    print_line("Hit any key to return to system");
    wait_for_key(platform::kForever, BreakCheck::None);
    finish(1);
}

void RunTime::end() {
    finish(0, true);
}

std::int16_t RunTime::add(std::int16_t a, std::int16_t b, std::string_view where) {
    const auto sum = add_int16(a, b);
    if (!sum) {
        fail(RunTimeError::Overflow, where);
    }
    // The sum is present here, since fail does not return.
    return *sum;
}

// Records the exit before throwing, as the throw leaves at once. After a failure code 0 becomes 1,
// but code 130 stays 130.
void RunTime::finish(int exit_code, bool own_end) {
    // After a run-time error the run has failed, whatever ends it, but for a signal's own code.
    const int code = failed_ && exit_code == 0 ? 1 : exit_code;
    record(platform::ExitEvent{code});
    throw ProgramEnd{code, own_end};
}

}  // namespace plim::services
