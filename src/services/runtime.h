#pragma once
// The core of the run-time: every request the program makes of the machine goes through here.
// It spends the request's emulated time, runs the break check before it, and ends the program
// (normally, after Ctrl+Break, on a run-time error or when the host quits).

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/host.h"
#include "platform/machine.h"

namespace plim::services {

enum class RunTimeError { IllegalFunctionCall, Overflow, SubscriptOutOfRange, OutOfMemory };

std::string_view message_of(RunTimeError error);

// Requests a second at the default speed: about ten make one pass of the game's main loop.
inline constexpr std::int64_t kDefaultRequestsPerSecond = 10'000;

class RunTime {
  public:
    RunTime(platform::Machine& machine, platform::Host& host,
            std::int64_t requests_per_second = kDefaultRequestsPerSecond);
    RunTime(const RunTime&) = delete;
    RunTime& operator=(const RunTime&) = delete;

    platform::Machine& machine() { return machine_; }
    platform::Nanoseconds now() const { return machine_.timer.now(); }

    // One request: the break check, then `work`, then the request's share of emulated time.
    template <class Work>
    decltype(auto) request(Work&& work) {
        break_check();
        if constexpr (std::is_void_v<std::invoke_result_t<Work>>) {
            work();
            spend_request_time();
        } else {
            decltype(auto) result = work();
            spend_request_time();
            return result;
        }
    }

    // Lets time run on to `deadline` (or to the next key event), ending the program at once if
    // the host asks it to quit.
    void wait(platform::Nanoseconds deadline, platform::Wake wake);
    // Ctrl+Break ends the program, Pause holds it until an ordinary key.
    void break_check() {
        if (machine_.quit_request || machine_.keyboard.break_or_pause()) {
            answer_break();
        }
    }
    // Lets time run on until the first ordinary key pressed after the call (which stays in the
    // key buffer) or `deadline`, running the break check after each wait.
    void wait_for_key(platform::Nanoseconds deadline);

    // The text colour, which is also the colour that drawing uses by default.
    std::uint8_t text_colour() const { return text_colour_; }
    void set_text_colour(std::uint8_t colour) { text_colour_ = colour; }
    // Prints at the text cursor in the text colour and moves to a new line.
    void print_line(std::string_view text);

    // The facts the program records for its host, at the current time: the seed of its random
    // numbers, a command line it runs, and its own reports (its score, the phase it enters under
    // a name of its own, the passes of its main loop, a plim shown in a hole or gone from it).
    void record_seed(double value);
    void record_shell(std::string_view command_line);
    void record_score(int score);
    void record_phase(std::string_view name);
    void record_passes(long long count);
    void record_plim(int hole, bool shown);

    // Ends the program after printing the error and waiting for a key.
    [[noreturn]] void fail(RunTimeError error, std::string_view where);
    // The end of the program: exit code 0.
    [[noreturn]] void end();
    // The sum, or the run-time error "Overflow".
    std::int16_t add(std::int16_t a, std::int16_t b, std::string_view where);

  private:
    void record(const platform::Event& event);
    // What break_check does when a quit, Ctrl+Break or Pause awaits.
    void answer_break();
    void spend_request_time() {
        const platform::Nanoseconds deadline = now() + request_cost_;
        if (deadline < quiet_until_ && !machine_.speaker.has_changes() && !machine_.quit_request) {
            machine_.timer.advance_to(deadline);
            return;
        }
        wait(deadline, platform::Wake::AtDeadline);
    }
    // The wait for a key itself; without the break check when the program is already ending.
    enum class BreakCheck { AfterEachWait, None };
    void wait_for_key(platform::Nanoseconds deadline, BreakCheck checks);
    [[noreturn]] void finish(int exit_code, bool own_end = false);

    platform::Machine& machine_;
    platform::Host& host_;
    platform::Nanoseconds request_cost_ = 0;
    // Until when the host last said that time may pass without it; a request's time passes
    // without the host before then, as most do on the headless host.
    platform::Nanoseconds quiet_until_ = 0;
    std::uint8_t text_colour_ = 15;
    bool failed_ = false;
};

// Thrown by RunTime only, to unwind the program's stack when it ends; caught by run_program.
struct ProgramEnd {
    int exit_code = 0;
    bool own_end = false;  // through the end operation, not a break, an error or a quit
};

}  // namespace plim::services
