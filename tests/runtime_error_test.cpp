// The end of a program: a run-time error's message and prompt, Ctrl+Break, Pause, the printer
// echo of Ctrl+PrtSc, and the emulated time that each request costs.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "fixture.h"

namespace plim::services {
namespace {

using platform::Nanoseconds;
using test::Bench;
using test::BenchSetup;
using test::kRequestCost;
using test::milliseconds;
using test::text_at;
using test::with_script;

constexpr int kFailed = test::kErrorExit;
constexpr std::string_view kPrompt = "Hit any key to return to system";

// Reads the clock until the time has come, as a busy program does.
void busy_until(Services& s, Nanoseconds t) {
    // The clock request is what moves the emulated time on. Reading now() costs nothing, so a loop
    // without a request would not end.
    while (s.runtime.now() < t) {
        (void)s.clock.seconds_since_midnight();
    }
}

TEST(RunTimeError, PrintsTheMessageAtTheCursorThenThePromptAndEndsAfterAKey) {
    Bench bench(with_script("2 key a\n"));
    bool went_on = false;
    const int exit_code = bench.run([&](Services& s) {
        s.screen.set_graphics_mode();
        s.screen.set_text_colour(14);
        s.screen.locate(5, 10);
        // The negative radius is the error. It ends the program from inside the call, so the
        // assignment below must not run.
        s.screen.circle({100, 100}, -1, 4);
        went_on = true;
    });
    EXPECT_EQ(exit_code, 1);
    EXPECT_FALSE(went_on);
    const auto& vga = bench.machine.vga;
    const std::string message = "Illegal function call in circle";
    EXPECT_EQ(text_at(vga, 5, 10, static_cast<int>(message.size())), message);
    // The message starts at the cursor's column, but the prompt goes to column 1 of the next row.
    EXPECT_EQ(text_at(vga, 6, 1, static_cast<int>(kPrompt.size())), kPrompt);
    // Column 10 starts at x = 72 and row 5 at y = 64, so this looks at pixel (75, 69).
    EXPECT_EQ(vga.pixel(9 * 8 + 3, 4 * 16 + 5), 14) << "in the text colour";  // inside the 'I'

    const auto events = test::parse_trace(bench.trace());
    ASSERT_EQ(events.size(), 3u);  // error, key, exit
    EXPECT_EQ(events[0].at("ev"), "error");
    EXPECT_EQ(events[0].at("msg"), "Illegal function call");
    EXPECT_EQ(events[0].at("where"), "circle");
    EXPECT_EQ(events[1].at("ev"), "key");
    EXPECT_EQ(events[2].at("ev"), "exit");
    EXPECT_EQ(events[2].at("code"), "1");
    // The error comes at once, and the exit carries the time of the scripted key at 2 s.
    EXPECT_EQ(events[2].at("t"), "2.000000000") << "the program ends at the key";
}

TEST(RunTimeError, KeysThatAreNotOrdinaryDoNotEndThePrompt) {
    Bench bench(with_script("1 key ctrl+break\n2 key ctrl+prtsc\n3 key b\n"));
    // 20 Hz is below the lowest tone, which makes this a short way to reach the prompt.
    EXPECT_EQ(bench.run([](Services& s) { s.tone.play(20, 1); }), kFailed);
    const auto exits = bench.events_of<platform::ExitEvent>();
    ASSERT_EQ(exits.size(), 1u);
    // The last event falls at 3 s, the time of "b". Had Ctrl+Break or Ctrl+PrtSc counted as the
    // key, it would be at 1 s or 2 s.
    EXPECT_EQ(bench.events.back().t, 3 * platform::kNanosecondsPerSecond);
}

TEST(RunTimeError, EachFailingServiceNamesItsError) {
    using Call = std::function<void(Services&)>;
    struct Case {
        const char* name;
        Call call;
        const char* message;
    };
    // The values lie just past their limits where there is one to test: 36 against 37 Hz, 125
    // characters against 124, and 32760 + 10 = 32770 against the 16-bit maximum of 32767.
    const std::vector<Case> cases = {
        {"tone below 37 Hz", [](Services& s) { s.tone.play(36, 1); }, "Illegal function call"},
        {"circle radius",
         [](Services& s) {
             // Without graphics mode the circle would fail with "Illegal function call" before its
             // radius could overflow.
             s.screen.set_graphics_mode();
             s.screen.circle({1, 1}, 1e9, 1);
         },
         "Overflow"},
        {"16-bit sum", [](Services& s) { (void)s.runtime.add(32760, 10, "score"); }, "Overflow"},
        {"command line over 124 characters",
         [](Services& s) { s.shell.run_command(std::string(125, 'x')); }, "Illegal function call"},
        {"wait for a negative time", [](Services& s) { s.keyboard.wait_for_key(-1); },
         "Illegal function call"},
    };
    for (const auto& c : cases) {
        // An error ends the program, so each case needs a bench of its own. That also keeps the
        // event counts below at one.
        Bench bench;
        EXPECT_EQ(bench.run(c.call), kFailed) << c.name;
        const auto errors = bench.events_of<platform::ErrorEvent>();
        ASSERT_EQ(errors.size(), 1u) << c.name;
        EXPECT_EQ(errors[0].message, c.message) << c.name;
        const auto exits = bench.events_of<platform::ExitEvent>();
        ASSERT_EQ(exits.size(), 1u) << c.name;
        EXPECT_EQ(exits[0].code, 1) << c.name;
    }
}

TEST(RunTimeError, CommandInterpreterThatCannotStart) {
    struct Case {
        const char* comspec;  // nothing: COMSPEC not set
        int exit_code;
    };
    // The interpreter is accepted when COMSPEC is not set or names command.com, in lower case too.
    // Another program's name ends the run with an error.
    const std::array<Case, 4> cases = {{
        {nullptr, 0},
        {"C:\\DOS\\command.com", 0},
        {"C:\\4DOS.COM", kFailed},
        {"", kFailed},
    }};
    for (const auto& c : cases) {
        BenchSetup setup;
        // A null entry must leave the variable out of the environment, which is a different case
        // from setting it.
        if (c.comspec) {
            setup.machine.environment["COMSPEC"] = c.comspec;
        }
        Bench bench(std::move(setup));
        EXPECT_EQ(bench.run([](Services& s) { s.shell.run_command("VER"); }), c.exit_code)
            << (c.comspec ? c.comspec : "no COMSPEC");
        // The request is recorded with its command line even in the cases where the interpreter
        // cannot start.
        ASSERT_EQ(bench.events_of<platform::ShellEvent>().size(), 1u);
        EXPECT_EQ(bench.events_of<platform::ShellEvent>()[0].command_line, "VER");
    }
}

TEST(Break, CtrlBreakPrintsBreakAndThePromptAndEndsWithCodeZeroAfterAKey) {
    Bench bench(with_script("0.5 key ctrl+break\n1 key a\n"));
    Nanoseconds stopped = 0;
    const int exit_code = bench.run([&](Services& s) {
        s.screen.set_graphics_mode();
        s.screen.locate(3, 7);
        for (;;) {
            // Stored before the request, so when the break ends the program inside the request,
            // this still holds the time at which that request began.
            stopped = s.runtime.now();
            (void)s.clock.seconds_since_midnight();
        }
    });
    EXPECT_EQ(exit_code, 0);
    // At 100,000 ns a request, 500 ms falls exactly on the start of a request, and that one
    // already sees the key.
    EXPECT_EQ(stopped, milliseconds(500)) << "the first request after the key";
    EXPECT_EQ(text_at(bench.machine.vga, 3, 7, 7), "*Break*");
    EXPECT_EQ(text_at(bench.machine.vga, 4, 1, static_cast<int>(kPrompt.size())), kPrompt);
    const auto exits = bench.events_of<platform::ExitEvent>();
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_EQ(exits[0].code, 0);
    EXPECT_EQ(bench.events.back().t, platform::kNanosecondsPerSecond);
    // A break shares the prompt with run-time errors but is not one: no error is recorded and the
    // exit code is 0.
    EXPECT_TRUE(bench.events_of<platform::ErrorEvent>().empty());
}

TEST(Break, CtrlBreakStopsATonesWaitForThePreviousTone) {
    Bench bench(with_script("0.02 key ctrl+break\n0.1 key a\n"));
    EXPECT_EQ(bench.run([](Services& s) {
        // The first call returns while its tone still sounds, and the second has to wait for it.
        // The break at 20 ms falls into that wait.
        s.tone.play(440, 10);  // about 0.57 s
        s.tone.play(440, 10);
        ADD_FAILURE() << "the second tone should not start";
    }),
              0);
    // The one tone recorded is the first. The break left the wait without starting the second.
    EXPECT_EQ(test::trace_events(bench.trace(), "tone").size(), 1u);
}

TEST(Pause, HoldsTheProgramUntilAnOrdinaryKeyWhichIsSwallowed) {
    // Shift and Ctrl+PrtSc arrive during the pause and do not end it; "b" does.
    test::TimedKeys modifiers({{milliseconds(200), {platform::KeyKind::Modifier, "shift"}},
                               {milliseconds(300), {platform::KeyKind::Modifier, "caps lock"}}});
    BenchSetup setup = with_script("0.1 key pause\n0.4 key ctrl+prtsc\n0.6 key b\n");
    // The setup takes a pointer, so the keys are declared before the bench and outlive it.
    setup.input = &modifiers;
    Bench bench(std::move(setup));
    std::vector<Nanoseconds> request_times;
    // A value the test cannot accept, so that a run which leaves before the assignment does not
    // pass as an empty buffer.
    std::size_t buffered = 99;
    ASSERT_EQ(bench.run([&](Services& s) {
        while (s.runtime.now() < milliseconds(700)) {
            (void)s.clock.seconds_since_midnight();
            request_times.push_back(s.runtime.now());
        }
        buffered = bench.machine.keyboard.buffer().size();
    }),
              0);
    // No request ends between the pause and the releasing key.
    Nanoseconds longest_gap = 0;
    Nanoseconds gap_end = 0;
    // Finds the longest time between two finished requests, and when it ended. Outside the pause
    // the gaps are one request long.
    for (std::size_t i = 1; i < request_times.size(); ++i) {
        if (request_times[i] - request_times[i - 1] > longest_gap) {
            longest_gap = request_times[i] - request_times[i - 1];
            gap_end = request_times[i];
        }
    }
    EXPECT_EQ(gap_end, milliseconds(600) + kRequestCost);
    // The last request before the pause ends at 100 ms. The next is held until "b" at 600 ms and
    // then still pays its own cost, so the gap is 500 ms and one request.
    EXPECT_EQ(longest_gap, milliseconds(500) + kRequestCost);
    EXPECT_EQ(buffered, 0u) << "the key that ends the pause is swallowed";
}

TEST(Pause, HoldsAWaitForAKeyAndTheReleasingKeyDoesNotEndTheWait) {
    Bench bench(with_script("0.1 key pause\n0.3 key a\n0.6 key b\n"));
    Nanoseconds ended = 0;
    ASSERT_EQ(bench.run([&](Services& s) {
        // "a" at 0.3 s ends the pause and is swallowed, so the wait goes on until "b" at 0.6 s.
        s.keyboard.wait_for_key(100);
        ended = s.runtime.now();
    }),
              0);
    EXPECT_EQ(ended, milliseconds(600) + kRequestCost);
    // Waiting for a key does not take it out of the buffer: "b" is left for the program to read.
    ASSERT_EQ(bench.machine.keyboard.buffer().size(), 1u);
    EXPECT_EQ(bench.machine.keyboard.buffer().front().name, "b");
}

TEST(Pause, CtrlBreakEndsAPauseAndBreaks) {
    Bench bench(with_script("0.1 key pause\n0.3 key ctrl+break\n0.4 key a\n"));
    // If Ctrl+Break did not end the pause, "a" would release it and the program would run on to 1
    // s and finish normally. Here "a" answers the prompt instead.
    EXPECT_EQ(bench.run([](Services& s) { busy_until(s, milliseconds(1000)); }), 0);
    ASSERT_EQ(bench.events_of<platform::ExitEvent>().size(), 1u);
    EXPECT_EQ(bench.events.back().t, milliseconds(400));
    EXPECT_EQ(text_at(bench.machine.vga, 1, 1, 7), "*Break*");
}

TEST(PrinterEcho, CtrlPrtScCopiesPrintedTextUntilPressedAgain) {
    Bench bench(with_script("0.1 key ctrl+prtsc\n0.3 key ctrl+prtsc\n"));
    ASSERT_EQ(bench.run([](Services& s) {
        s.screen.set_graphics_mode();
        s.screen.print("before");
        // Carries the program past the first Ctrl+PrtSc at 100 ms but not to the second at 300 ms,
        // so the next print falls while the echo is on.
        s.runtime.wait(milliseconds(200), platform::Wake::AtDeadline);
        s.screen.print("echoed");
        // Passes the second Ctrl+PrtSc, which turns the echo off before the last print.
        s.runtime.wait(milliseconds(400), platform::Wake::AtDeadline);
        s.screen.print("after");
    }),
              0);
    const auto printed = bench.events_of<platform::PrinterEvent>();
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].text, "echoed\n");
    EXPECT_EQ(text_at(bench.machine.vga, 2, 1, 6), "echoed") << "and still on the screen";
}

TEST(PrinterEcho, CopiesTheBreakMessageAsPrinted) {
    Bench bench(with_script("0.1 key ctrl+prtsc\n0.2 key ctrl+break\n0.3 key a\n"));
    EXPECT_EQ(bench.run([](Services& s) { busy_until(s, milliseconds(1000)); }), 0);
    const auto printed = bench.events_of<platform::PrinterEvent>();
    // The echo stays on through the break, and the message and the prompt reach the printer as two
    // separate lines.
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(printed[0].text, "*Break*\n");
    EXPECT_EQ(printed[1].text, std::string(kPrompt) + "\n");
}

TEST(Speed, EachRequestCostsASecondOverTheSpeed) {
    struct Case {
        std::int64_t requests_per_second;
        Nanoseconds cost;
    };
    // The cost is a whole number of nanoseconds, rounded down: a second over 7,000,000 is 142.86
    // ns and gives 142, not 143.
    const std::array<Case, 5> cases = {{
        {10'000, 100'000},
        {1'000, 1'000'000},
        {3, 333'333'333},
        {7'000'000, 142},
        {1'000'000'000, 1},
    }};
    for (const auto& c : cases) {
        BenchSetup setup;
        setup.requests_per_second = c.requests_per_second;
        Bench bench(std::move(setup));
        std::vector<Nanoseconds> times;
        ASSERT_EQ(bench.run([&](Services& s) {
            (void)s.clock.seconds_since_midnight();
            times.push_back(s.runtime.now());
            (void)s.random.next();
            times.push_back(s.runtime.now());
            s.screen.set_graphics_mode();
            s.screen.set_pixel({1, 1}, 4);
            (void)s.screen.read_pixel({1, 1});
            times.push_back(s.runtime.now());
        }),
                  0);
        // One request, then a second, then three screen requests give 1, 2 and 5 costs. Setting
        // the mode is charged like a pixel, and reading now() in between is free.
        EXPECT_EQ(times, (std::vector<Nanoseconds>{c.cost, 2 * c.cost, 5 * c.cost}))
            << c.requests_per_second << " requests a second";
    }
}

TEST(Speed, TheDefaultIsTenThousandRequestsASecond) {
    Bench bench;
    Nanoseconds after = 0;
    ASSERT_EQ(bench.run([&](Services& s) {
        // 10,000 requests of 100,000 ns each add up to exactly one second.
        for (int i = 0; i < 10'000; ++i) {
            (void)s.random.next();
        }
        after = s.runtime.now();
    }),
              0);
    EXPECT_EQ(after, platform::kNanosecondsPerSecond);
}

}  // namespace
}  // namespace plim::services
