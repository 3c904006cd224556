// The keyboard: the key buffer, the keys the BIOS acts on, the key names of scripts, and the
// wait for a key with its time limit.

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "fixture.h"
#include "platform/keyboard.h"

namespace plim::services {
namespace {

using platform::Key;
using platform::KeyKind;
using test::Bench;
using test::BenchSetup;
using test::kRequestCost;
using test::with_script;

// A row without a kind is a name that must be refused. Case counts except for a single letter: "Z"
// is accepted, "F1" and "Pause" are not. A blank, a leading digit before a letter and a Ctrl
// combination such as "ctrl+x" are refused too.
TEST(KeyNames, ScriptsNameLettersDigitsAndTheSpecialKeys) {
    struct Case {
        const char* name;
        std::optional<KeyKind> kind;
    };
    // The size must match the number of rows. With too few, the array would be filled up with rows
    // whose name is null.
    const std::array<Case, 21> cases = {{
        {"a", KeyKind::Ordinary},
        {"Z", KeyKind::Ordinary},
        {"7", KeyKind::Ordinary},
        {"space", KeyKind::Ordinary},
        {"enter", KeyKind::Ordinary},
        {"escape", KeyKind::Ordinary},
        {"ctrl+break", KeyKind::CtrlBreak},
        {"pause", KeyKind::Pause},
        {"ctrl+prtsc", KeyKind::CtrlPrtSc},
        {"shift", KeyKind::Modifier},
        {"capslock", KeyKind::Modifier},
        {"insert", KeyKind::Modifier},
        {"f1", KeyKind::Ordinary},
        {"keypad5", KeyKind::Ordinary},
        {"", std::nullopt},
        {"F1", std::nullopt},
        {"+", std::nullopt},
        {"Pause", std::nullopt},
        {"ctrl+x", std::nullopt},
        {"left shift", std::nullopt},
        {"5a", std::nullopt},
    }};
    for (const auto& c : cases) {
        const auto key = platform::key_from_name(c.name);
        // Comparing presence first makes both dereferences below valid, since past this line the
        // key and the expected kind are either both there or both absent.
        ASSERT_EQ(key.has_value(), c.kind.has_value()) << "'" << c.name << "'";
        if (key) {
            EXPECT_EQ(key->kind, *c.kind) << c.name;
            // The name is kept as written, so "Z" is not turned into "z".
            EXPECT_EQ(key->name, c.name);
        }
    }
}

// Of the 17 presses the last two find the buffer full. They are lost to it but still counted as
// ordinary presses. Shift then adds an event without being ordinary, which gives 17 and 18.
TEST(Keyboard, BufferHoldsFifteenKeysAndCountsEveryOrdinaryPress) {
    platform::Keyboard keyboard;
    for (int i = 0; i < 17; ++i) {
        keyboard.press(*platform::key_from_name("a"));
    }
    keyboard.press({KeyKind::Modifier, "shift"});
    EXPECT_EQ(keyboard.buffer().size(), platform::Keyboard::kBufferSize);
    EXPECT_EQ(keyboard.ordinary_presses(), 17u);
    EXPECT_EQ(keyboard.events(), 18u);
}

// Ctrl+Break only sets a flag and puts no key into the buffer. Reading the flag clears it, so a
// second read without a new press gives false.
TEST(Keyboard, BreakFlagIsReadOnce) {
    platform::Keyboard keyboard;
    EXPECT_FALSE(keyboard.take_break());
    keyboard.press(*platform::key_from_name("ctrl+break"));
    EXPECT_TRUE(keyboard.take_break());
    EXPECT_FALSE(keyboard.take_break());
    EXPECT_TRUE(keyboard.buffer().empty());
}

TEST(Keyboard, PauseEndsAtAnOrdinaryKeyWhichIsSwallowed) {
    platform::Keyboard keyboard;
    keyboard.press(*platform::key_from_name("pause"));
    EXPECT_TRUE(keyboard.paused());
    // These keys are built by hand instead of by name, as "caps lock" with its blank is no script
    // name. Their kind is what keeps the pause going.
    for (const char* modifier : {"shift", "ctrl", "alt", "insert", "caps lock"}) {
        keyboard.press({KeyKind::Modifier, modifier});
        EXPECT_TRUE(keyboard.paused()) << modifier;
    }
    keyboard.press(*platform::key_from_name("ctrl+prtsc"));
    EXPECT_TRUE(keyboard.paused());
    // The key that ends the pause is used up by it: it enters neither the buffer nor the count of
    // ordinary presses, so the program never sees it.
    keyboard.press(*platform::key_from_name("x"));
    EXPECT_FALSE(keyboard.paused());
    EXPECT_TRUE(keyboard.buffer().empty());
    EXPECT_EQ(keyboard.ordinary_presses(), 0u);
}

TEST(Keyboard, CtrlPrtScSwitchesThePrinterEchoOnAndOff) {
    platform::Keyboard keyboard;
    EXPECT_FALSE(keyboard.printer_echo());
    keyboard.press(*platform::key_from_name("ctrl+prtsc"));
    EXPECT_TRUE(keyboard.printer_echo());
    keyboard.press(*platform::key_from_name("ctrl+prtsc"));
    EXPECT_FALSE(keyboard.printer_echo());
}

// Waiting for a key.

struct WaitResult {
    int exit_code = 0;
    std::int64_t ticks = 0;           // clock ticks the wait took
    platform::Nanoseconds ended = 0;  // when the program went on after the wait
    std::size_t buffered = 0;         // keys in the buffer afterwards
};

// Waits `seconds` for a key, after first letting `idle_ms` pass.
WaitResult wait_for_key(std::int32_t seconds, const std::string& script, int idle_ms = 0) {
    Bench bench(with_script(script));
    WaitResult result;
    result.exit_code = bench.run([&](Services& s) {
        if (idle_ms > 0) {
            // Lets the script's early keys arrive before the wait begins: with 100 ms of idling, a
            // key at 0.05 s is already in the buffer when the call is made.
            s.runtime.wait(test::milliseconds(idle_ms), platform::Wake::AtDeadline);
        }
        // Read after the idling, so the tick count covers the wait alone, while `ended` is
        // measured from the start of the run.
        const auto before = bench.machine.timer.ticks();
        s.keyboard.wait_for_key(seconds);
        result.ticks = bench.machine.timer.ticks() - before;
        result.ended = s.runtime.now();
        result.buffered = bench.machine.keyboard.buffer().size();
    });
    return result;
}

TEST(WaitForKey, WithoutAKeyWaitsEighteenTicksASecondPlusAFifthRounded) {
    struct Case {
        std::int32_t seconds;
        std::int64_t ticks;
    };
    // The clock makes about 18.2 ticks a second. Three seconds are 54.6 ticks, rounded to 55; two
    // are 36.4, rounded to 36; 200 give exactly 3640.
    const std::array<Case, 6> cases = {
        {{1, 18}, {2, 36}, {3, 55}, {5, 91}, {13, 237}, {200, 3640}}};
    for (const auto& c : cases) {
        const auto result = wait_for_key(c.seconds, "");
        EXPECT_EQ(result.exit_code, 0);
        EXPECT_EQ(result.ticks, c.ticks) << c.seconds << " s";
    }
}

TEST(WaitForKey, TheLimitEndsAtTheStartOfTheLastTick) {
    Bench bench;
    platform::Nanoseconds deadline = 0;
    platform::Nanoseconds ended = 0;
    ASSERT_EQ(bench.run([&](Services& s) {
        // Taken before the call, from the tick the wait starts in. The limit counts tick starts,
        // not elapsed time, so the part of the current tick already gone is not made up for.
        deadline = bench.machine.timer.time_of_tick(bench.machine.timer.ticks() + 3640);
        s.keyboard.wait_for_key(200);
        ended = s.runtime.now();
    }),
              0);
    EXPECT_EQ(ended, deadline + kRequestCost);
    // A tick lasts 65536/1193182 s, about 54.9 ms, so 3640 of them take about 199.93 s, slightly
    // less than the 200 s asked for.
    EXPECT_NEAR(static_cast<double>(deadline), 199.9e9, 0.1e9);
}

// The wait only notices the key and does not remove it, so a later read still gets it. The program
// goes on at the key's time plus the cost of the request.
TEST(WaitForKey, AKeyEndsTheWaitAndStaysInTheBuffer) {
    const auto result = wait_for_key(200, "1.5 key a\n");
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.ended, test::milliseconds(1500) + kRequestCost);
    EXPECT_EQ(result.buffered, 1u);
}

// The key at 50 ms is in the buffer when the call starts at 100 ms, yet the wait runs its full 18
// ticks: only a press during the wait ends it.
TEST(WaitForKey, AKeyPressedBeforeTheCallDoesNotCount) {
    const auto result = wait_for_key(1, "0.05 key a\n", 100);
    EXPECT_EQ(result.ticks, 18);
    EXPECT_EQ(result.buffered, 1u);
}

TEST(WaitForKey, KeysThatAreNotOrdinaryDoNotEndIt) {
    // Ctrl+PrtSc and a modifier are no key press; the wait runs to its limit.
    platform::Key shift{KeyKind::Modifier, "shift"};
    test::TimedKeys modifiers({{test::milliseconds(300), shift}});
    BenchSetup setup = with_script("0.2 key ctrl+prtsc\n");
    // The setup holds only a pointer, so `modifiers` must outlive the bench. Being declared before
    // it, it is destroyed after it.
    setup.input = &modifiers;
    Bench bench(std::move(setup));
    std::int64_t ticks = 0;
    ASSERT_EQ(bench.run([&](Services& s) {
        const auto before = bench.machine.timer.ticks();
        s.keyboard.wait_for_key(1);
        ticks = bench.machine.timer.ticks() - before;
    }),
              0);
    EXPECT_EQ(ticks, 18);
}

// Zero means wait for as long as it takes, not return at once: the key comes after 500 s and still
// ends the wait.
TEST(WaitForKey, ZeroSecondsHasNoLimit) {
    const auto result = wait_for_key(0, "500 key space\n");
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.ended, 500 * platform::kNanosecondsPerSecond + kRequestCost);
    EXPECT_EQ(result.buffered, 1u);
}

// With no limit and no key in the script nothing could ever end the wait, so the run itself ends
// inside the call, with exit code 0 and one exit event. The line after the call is never reached.
TEST(WaitForKey, ZeroSecondsWithNoKeyToComeEndsTheHeadlessRun) {
    Bench bench;
    bool went_on = false;
    EXPECT_EQ(bench.run([&](Services& s) {
        s.keyboard.wait_for_key(0);
        went_on = true;
    }),
              0);
    EXPECT_FALSE(went_on);
    EXPECT_EQ(bench.events_of<platform::ExitEvent>().size(), 1u);
}

}  // namespace
}  // namespace plim::services
