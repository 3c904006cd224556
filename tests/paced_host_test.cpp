// The pacing core of the real-time hosts, against a fake wall clock: a whole game keeps to the
// wall clock and comes out as the headless host plays it; the player's input is recorded so that
// the headless host replays it exactly; a stall moves the clock's origin; nothing is drawn while
// hidden; a quit ends every kind of wait at once. Escape, or the picture going away, freezes the
// machine: emulated time stands still, the host sleeps without wake-ups, play goes on where it
// stood and a recording across the freeze replays exactly; after the program's end the host waits
// for the player's choice.

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <tuple>
#include <variant>

#include "app/directory_disk.h"
#include "fake_world.h"
#include "fixture.h"
#include "game/driver.h"
#include "game_fixture.h"
#include "hosts/common/script.h"
#include "hosts/headless/headless_host.h"
#include "hosts/realtime/paced_host.h"
#include "services/services.h"

namespace plim::realtime {
namespace {

using platform::Nanoseconds;
using testing::Click;
using testing::FakeWorld;
using testing::Frame;
using testing::GoAway;
using testing::Happening;
using testing::Hide;
using testing::kMs;
using testing::kSecond;
using testing::Quit;
using testing::Stall;
using testing::Touch;

constexpr std::int64_t kClock = 10 * 3600 * 100;  // 10:00:00.00

platform::MachineSetup game_machine(std::map<std::string, std::string> environment = {}) {
    platform::MachineSetup setup;
    setup.time_of_day_hundredths = kClock;
    setup.disk = std::make_shared<app::DirectoryDisk>(testing::data_directory());
    setup.environment = std::move(environment);
    return setup;
}

struct PacedRun {
    int exit_code = 0;
    std::string trace;
    std::string recording;
    Nanoseconds wall_at_end = 0;  // since the start
    Nanoseconds origin = 0;       // since the start
    platform::Machine machine;
    std::optional<int> choice_after_end;  // with an end banner: nothing to play again
};

PacedRun run_paced(FakeWorld& world, std::map<std::string, std::string> environment = {},
                   PacingLimits limits = {}, const hosts::Banner* end_banner = nullptr,
                   hosts::Pointing pointing = hosts::Pointing::Mouse) {
    std::ostringstream trace;
    std::ostringstream recording;
    hosts::RunLog log(&trace, &recording);
    std::ostringstream out;
    std::ostringstream err;
    FramePace frames(world, world);
    PacedHost host({world, world, world, world, pointing}, frames, {}, log, out, err, limits);
    PacedRun run{.exit_code = 0,
                 .trace = {},
                 .recording = {},
                 .wall_at_end = 0,
                 .origin = 0,
                 .machine = platform::Machine(game_machine(std::move(environment))),
                 .choice_after_end = std::nullopt};
    run.exit_code = services::run_program(run.machine, host, game::run_game,
                                          services::kDefaultRequestsPerSecond);
    if (end_banner) {
        run.choice_after_end = host.wait_after_end(run.machine, *end_banner);
    }
    log.flush();
    run.trace = trace.str();
    run.recording = recording.str();
    run.wall_at_end = world.since_start();
    run.origin = host.origin().value_or(0) - FakeWorld::kEpoch;
    return run;
}

std::string run_headless(const std::string& script_text,
                         std::map<std::string, std::string> environment = {}) {
    auto parsed = hosts::parse_script(script_text);
    EXPECT_TRUE(std::holds_alternative<hosts::Script>(parsed)) << script_text;
    auto script = std::get<hosts::Script>(std::move(parsed));
    platform::MachineSetup setup = game_machine(std::move(environment));
    setup.time_of_day_hundredths = script.clock_hundredths.value_or(kClock);
    platform::Machine machine(setup);
    std::ostringstream trace;
    headless::HeadlessHost host(std::move(script), {}, &trace);
    services::run_program(machine, host, game::run_game, services::kDefaultRequestsPerSecond);
    host.finish(machine);
    return trace.str();
}

std::vector<testing::TraceLine> events_named(const std::string& trace, const std::string& ev) {
    std::vector<testing::TraceLine> found;
    for (auto& line : testing::parse_trace(trace)) {
        if (line.ev == ev) {
            found.push_back(line);
        }
    }
    return found;
}

Nanoseconds at_seconds(double t) {
    return static_cast<Nanoseconds>(t * 1e9);
}

TEST(PacedHost, PacesAWholeGameToTheWallClockAndPlaysItAsTheHeadlessHostDoes) {
    // On the system's clock and on a test's clock eight times faster: the same game on the
    // clock's time, but at most one frame a display refresh of the system's time, which the fake
    // display checks (eight periods of the faster clock).
    const std::string headless = run_headless("clock 10:00:00.00\n");
    for (const std::int64_t speed : {1, 8}) {
        SCOPED_TRACE(speed);
        FakeWorld world({}, 1500 * kMs, speed);  // the sound device takes its first samples late
        const PacedRun run = run_paced(world);
        EXPECT_EQ(run.exit_code, 0);
        // Emulated time 0 falls when the sound starts; the program ends on time.
        EXPECT_EQ(run.origin, 1500 * kMs);
        const auto exits = events_named(run.trace, "exit");
        ASSERT_EQ(exits.size(), 1u);
        const Nanoseconds emulated_end = at_seconds(exits[0].t);
        EXPECT_GT(emulated_end, 300 * kSecond);  // the final wait ran out
        EXPECT_NEAR(static_cast<double>(run.wall_at_end - run.origin),
                    static_cast<double>(emulated_end), static_cast<double>(20 * kMs));
        // Every event where the headless host puts it, tones included.
        EXPECT_EQ(run.trace, headless);
        // The program waits seldom: about once per run-ahead stretch, not once a request.
        EXPECT_LT(world.waits, 70 * 305);
        EXPECT_GT(world.presents, 100);
        EXPECT_GT(world.tones, 100);
    }
}

TEST(PacedHost, RecordsThePlayersInputSoThatTheHeadlessHostReplaysItExactly) {
    using platform::Key;
    using platform::KeyKind;
    std::vector<Happening> happenings;
    // The pointer sweeps over the board through the whole play, hitting what it meets.
    for (int i = 0; i < 2000; ++i) {
        happenings.push_back({10 * kSecond + i * 47 * kMs,
                              platform::PointerPosition{40 + (i * 37) % 560, 80 + (i * 53) % 300}});
    }
    // Keys in every kind of wait: during a tone of the opening, Ctrl+PrtSc twice, a Pause held
    // for a second, a Shift, and a key in the final wait.
    happenings.push_back({2 * kSecond + 300 * kMs, Key{KeyKind::Ordinary, "a"}});
    happenings.push_back({5 * kSecond + 10 * kMs, Key{KeyKind::CtrlPrtSc, "ctrl+prtsc"}});
    happenings.push_back({5 * kSecond + 10 * kMs, Key{KeyKind::CtrlPrtSc, "ctrl+prtsc"}});
    happenings.push_back({30 * kSecond, Key{KeyKind::Pause, "pause"}});
    happenings.push_back({30 * kSecond + 500 * kMs, Key{KeyKind::Modifier, "shift"}});
    happenings.push_back({31 * kSecond, Key{KeyKind::Ordinary, "space"}});
    happenings.push_back({107 * kSecond, Key{KeyKind::Ordinary, "enter"}});
    std::stable_sort(happenings.begin(), happenings.end(),
                     [](const Happening& a, const Happening& b) { return a.at < b.at; });
    FakeWorld world(happenings);
    const PacedRun run = run_paced(world);
    EXPECT_EQ(run.exit_code, 0);
    ASSERT_EQ(run.recording.rfind("clock 10:00:00.00\n", 0), 0u) << run.recording;
    EXPECT_GT(events_named(run.trace, "score").size(), 3u);  // some hits
    EXPECT_EQ(events_named(run.trace, "key").size(), 7u);
    EXPECT_EQ(run_headless(run.recording), test::program_lines(run.trace));
}

TEST(PacedHost, AStallMovesTheClocksOriginInsteadOfRacingThroughTheMissedTime) {
    // The process stopped for ten seconds in the middle of play, then a quit a second after.
    FakeWorld world({{40 * kSecond, Stall{10 * kSecond}}, {51 * kSecond, Quit{143}}});
    const PacedRun run = run_paced(world);
    EXPECT_EQ(run.exit_code, 143);
    const auto exits = events_named(run.trace, "exit");
    ASSERT_EQ(exits.size(), 1u);
    // The quit came 51 s after the start by the wall clock, less the ten stopped (and what the
    // program had run ahead when it stopped).
    EXPECT_NEAR(exits[0].t, 41.0, 0.045);
    EXPECT_NEAR(static_cast<double>(run.origin), 10e9, 25e6);
}

TEST(PacedHost, DrawsNothingWhileHiddenAndWaitsLessOften) {
    FakeWorld shown_world({{20 * kSecond, Quit{0}}});
    run_paced(shown_world);
    FakeWorld hidden_world({{0, Hide{true}}, {20 * kSecond, Quit{0}}});
    const PacedRun hidden = run_paced(hidden_world);
    EXPECT_EQ(hidden.exit_code, 0);
    EXPECT_EQ(hidden_world.presents, 0);
    EXPECT_LT(hidden_world.waits * 3, shown_world.waits);
    // Shown again: frames again.
    FakeWorld back_world({{0, Hide{true}}, {10 * kSecond, Hide{false}}, {20 * kSecond, Quit{0}}});
    run_paced(back_world);
    EXPECT_GT(back_world.presents, 20);
}

TEST(PacedHost, AQuitEndsEveryKindOfWaitAtOnce) {
    // Moments from the game as the headless host plays it.
    const std::string reference = run_headless("clock 10:00:00.00\n");
    const auto tones = events_named(reference, "tone");
    const auto phases = events_named(reference, "phase");
    ASSERT_GE(tones.size(), 21u);
    ASSERT_EQ(phases.size(), 4u);
    // Inside a tone that the next one waits for, and inside the longest gap between two tones of
    // the opening, which is a whole-second delay.
    const double in_tone = tones[1].t + tones[1].number("len") / 2;
    double gap_start = 0;
    double gap = 0;
    for (std::size_t i = 1; i < tones.size() && tones[i].t < phases[1].t; ++i) {
        const double end = tones[i - 1].t + tones[i - 1].number("len");
        if (tones[i].t - end > gap) {
            gap = tones[i].t - end;
            gap_start = end;
        }
    }
    ASSERT_GT(gap, 0.9);
    struct Case {
        const char* wait;
        double quit_at;  // seconds of emulated time
        std::vector<Happening> before;
        std::map<std::string, std::string> environment;
    };
    const std::vector<Case> cases = {
        {"a tone", in_tone, {}, {}},
        {"a one-second delay", gap_start + gap / 2, {}, {}},
        {"play", phases[1].t + 20, {}, {}},
        {"Pause",
         phases[1].t + 21,
         {{at_seconds(phases[1].t + 20), platform::Key{platform::KeyKind::Pause, "pause"}}},
         {}},
        {"the error prompt", 3, {}, {{"COMSPEC", "/bin/sh"}}},
        {"the final wait", phases[3].t + 50, {}, {}},
    };
    for (const auto& c : cases) {
        for (const int exit_code : {0, 130, 143}) {
            auto happenings = c.before;
            happenings.push_back({at_seconds(c.quit_at), Quit{exit_code}});
            FakeWorld world(happenings);
            const PacedRun run = run_paced(world, c.environment);
            EXPECT_EQ(run.exit_code, exit_code == 0 && !c.environment.empty() ? 1 : exit_code)
                << c.wait;
            const auto exits = events_named(run.trace, "exit");
            ASSERT_EQ(exits.size(), 1u) << c.wait;
            // Ended when the quit came: no more emulated time than the run-ahead went by.
            EXPECT_NEAR(exits[0].t, c.quit_at, 0.021) << c.wait;
            EXPECT_EQ(run.wall_at_end, at_seconds(c.quit_at)) << c.wait;
        }
    }
}

platform::Key key(const char* name) {
    return {platform::KeyKind::Ordinary, name};
}

// The emulated times of the recording's pointer moves to (x, y).
std::vector<double> recorded_moves(const std::string& recording, int x, int y) {
    std::vector<double> times;
    std::istringstream lines(recording);
    std::string line;
    const std::string move = " move " + std::to_string(x) + " " + std::to_string(y);
    while (std::getline(lines, line)) {
        if (line.size() > move.size() && line.ends_with(move)) {
            times.push_back(std::stod(line.substr(0, line.size() - move.size())));
        }
    }
    return times;
}

TEST(PacedHost, AfterAFreezeTheProgramGoesOnOnlyOnceTheSoundDevicePlaysAgain) {
    FakeWorld world({{30 * kSecond, key("escape")},
                     {40 * kSecond, key("space")},
                     {117 * kSecond, key("enter")}});
    world.restart_takes = 45'000'000;
    const PacedRun run = run_paced(world);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_FALSE(world.sound_held);
    // The time the device took to start again is frozen time too: no tone of the program is
    // due before the device can play it.
    EXPECT_NEAR(static_cast<double>(world.frozen_in_all), 10.045e9, 1e6);
    EXPECT_EQ(run.origin, world.frozen_in_all);
}

TEST(PacedHost, EscapeFreezesTheMachineAndPlayGoesOnWhereItStood) {
    // Escape 30 s into the game, the pointer moved twice while frozen, a key ten seconds later
    // plays on; then the game runs to its end.
    FakeWorld world({{30 * kSecond, key("escape")},
                     {33 * kSecond, platform::PointerPosition{300, 200}},
                     {35 * kSecond, platform::PointerPosition{330, 250}},
                     {40 * kSecond, key("space")},
                     {117 * kSecond, key("enter")}});
    const PacedRun run = run_paced(world);
    EXPECT_EQ(run.exit_code, 0);
    // Frozen once: the sound held, the banner shown once, and no wake-up but the happenings
    // (after one for the frame period at most): one wait without a time limit for each.
    EXPECT_EQ(world.holds, 1);
    EXPECT_EQ(world.held_forever_waits, 3);
    EXPECT_LE(world.held_timed_waits, 1);
    EXPECT_EQ(world.presented_banners, std::vector<hosts::Banner>{hosts::pause_banner(true)});
    EXPECT_FALSE(world.banner.shown());
    EXPECT_FALSE(world.sound_held);
    // The clock's origin moved on by the frozen time: no play time lost.
    EXPECT_NEAR(static_cast<double>(world.frozen_in_all), 10e9, 1e6);
    EXPECT_EQ(run.origin, world.frozen_in_all);
    const auto exits = events_named(run.trace, "exit");
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_NEAR(static_cast<double>(run.wall_at_end - run.origin), exits[0].t * 1e9, 20e6);
    // Neither Escape nor the key that played on reached the machine; the newest pointer did,
    // where emulated time stood.
    EXPECT_EQ(events_named(run.trace, "key").size(), 1u);
    EXPECT_TRUE(recorded_moves(run.recording, 300, 200).empty());
    const auto moves = recorded_moves(run.recording, 330, 250);
    ASSERT_EQ(moves.size(), 1u) << run.recording;
    EXPECT_NEAR(moves[0], 30.0, 0.025);
    // The trace has the freeze as the host's, where emulated time stood, with its wall time;
    // the program never saw it.
    const auto frozen = events_named(run.trace, "frozen");
    const auto thawed = events_named(run.trace, "thawed");
    ASSERT_EQ(frozen.size(), 1u);
    ASSERT_EQ(thawed.size(), 1u);
    EXPECT_EQ(frozen[0].fields.at("by"), "key");
    EXPECT_NEAR(frozen[0].t, 30.0, 0.025);
    EXPECT_EQ(thawed[0].t, frozen[0].t);
    EXPECT_NEAR(thawed[0].number("wall"), 10.0, 0.001);
    EXPECT_EQ(run_headless(run.recording), test::program_lines(run.trace));
}

TEST(PacedHost, AQuitEndsAFreezeAtOnceWhereEmulatedTimeStood) {
    struct Case {
        const char* how;
        Happening quit;
        int exit_code;
    };
    const std::vector<Case> cases = {
        {"Q", {35 * kSecond, key("q")}, 0},
        {"the window closed", {35 * kSecond, Quit{0}}, 0},
        {"SIGTERM", {35 * kSecond, Quit{143}}, 143},
        // Taken in the same wait as the request to freeze: the freeze must not wait for more.
        {"SIGTERM with the Escape", {30 * kSecond, Quit{143}}, 143},
    };
    for (const auto& c : cases) {
        FakeWorld world({{30 * kSecond, key("escape")}, c.quit});
        const PacedRun run = run_paced(world);
        EXPECT_EQ(run.exit_code, c.exit_code) << c.how;
        EXPECT_EQ(run.wall_at_end, c.quit.at) << c.how;
        const auto exits = events_named(run.trace, "exit");
        ASSERT_EQ(exits.size(), 1u) << c.how;
        EXPECT_NEAR(exits[0].t, 30.0, 0.021) << c.how;
        EXPECT_TRUE(events_named(run.trace, "key").empty()) << c.how;
    }
}

TEST(PacedHost, GoingAwayFreezesUnlessToldNotToAndOnlyAKeyOrAClickPlaysOn) {
    // Away at 30 s, back at 32 s (a modifier key, as switching windows gives, does not play on),
    // a click at 40 s, the window closed at 50 s.
    const std::vector<Happening> happenings = {
        {30 * kSecond, GoAway{}},
        {32 * kSecond, Hide{false}},
        {33 * kSecond, platform::Key{platform::KeyKind::Modifier, "alt"}},
        {40 * kSecond, Click{}},
        {50 * kSecond, Quit{0}}};
    FakeWorld freezing(happenings);
    const PacedRun frozen = run_paced(freezing);
    EXPECT_EQ(freezing.holds, 1);
    EXPECT_NEAR(static_cast<double>(freezing.frozen_in_all), 10e9, 1e6);
    const auto frozen_exit = events_named(frozen.trace, "exit");
    ASSERT_EQ(frozen_exit.size(), 1u);
    EXPECT_NEAR(frozen_exit[0].t, 40.0, 0.021);
    const auto went_away = events_named(frozen.trace, "frozen");
    ASSERT_EQ(went_away.size(), 1u);
    EXPECT_EQ(went_away[0].fields.at("by"), "away");
    EXPECT_NEAR(went_away[0].t, 30.0, 0.021);

    FakeWorld playing(happenings);
    const PacedRun played = run_paced(playing, {}, PacingLimits{.freeze_when_away = false});
    EXPECT_EQ(playing.holds, 0);
    EXPECT_TRUE(playing.presented_banners.empty());
    const auto played_exit = events_named(played.trace, "exit");
    ASSERT_EQ(played_exit.size(), 1u);
    EXPECT_NEAR(played_exit[0].t, 50.0, 0.021);
}

TEST(PacedHost, MTurnsTheSoundOffAndOnAndNeverReachesTheMachine) {
    FakeWorld world({{20 * kSecond, key("m")},
                     {30 * kSecond, key("escape")},
                     {32 * kSecond, key("m")},
                     {35 * kSecond, key("escape")},
                     {40 * kSecond, Quit{0}}});
    const PacedRun run = run_paced(world);
    EXPECT_TRUE(world.sound_on());
    // The banner says what M does next.
    EXPECT_EQ(world.presented_banners,
              (std::vector<hosts::Banner>{hosts::pause_banner(false), hosts::pause_banner(true)}));
    EXPECT_TRUE(events_named(run.trace, "key").empty());
    EXPECT_EQ(run.recording.find(" key "), std::string::npos) << run.recording;
}

TEST(PacedHost, AfterTheProgramsEndThePlayerChoosesToPlayAgainOrToQuit) {
    const hosts::Banner end = hosts::end_banner(120, 980);
    struct Case {
        const char* how;
        std::vector<Happening> choice;
        std::optional<int> chosen;
    };
    const std::vector<Case> cases = {
        {"Enter", {{110 * kSecond, key("enter")}}, std::nullopt},
        {"a click", {{110 * kSecond, Click{}}}, std::nullopt},
        {"M, a space, then Q",
         {{108 * kSecond, key("m")}, {109 * kSecond, key("space")}, {110 * kSecond, key("q")}},
         0},
        {"Escape", {{110 * kSecond, key("escape")}}, 0},
        {"the window closed", {{110 * kSecond, Quit{0}}}, 0},
        {"SIGINT", {{110 * kSecond, Quit{130}}}, 130},
    };
    for (const auto& c : cases) {
        std::vector<Happening> happenings = {{107 * kSecond, key("enter")}};
        happenings.insert(happenings.end(), c.choice.begin(), c.choice.end());
        FakeWorld world(happenings);
        const PacedRun run = run_paced(world, {}, {}, &end);
        EXPECT_EQ(run.exit_code, 0) << c.how;
        EXPECT_EQ(run.choice_after_end, c.chosen) << c.how;
        EXPECT_EQ(run.wall_at_end, 110 * kSecond) << c.how;
        EXPECT_EQ(world.presented_banners, std::vector<hosts::Banner>{end}) << c.how;
        EXPECT_EQ(events_named(run.trace, "exit").size(), 1u) << c.how;
    }
}

// The first frame from `from` on for which `holds` is true; nothing when none is.
template <typename Holds>
std::optional<Frame> first_frame(const FakeWorld& world, Nanoseconds from, Holds holds) {
    for (const Frame& frame : world.frames) {
        if (frame.at >= from && holds(frame)) {
            return frame;
        }
    }
    return std::nullopt;
}

TEST(PacedHost, AChoiceOnABannerTakesItOffAndShowsTheScreenBeforeTheCallReturns) {
    const hosts::Banner end = hosts::end_banner(120, 980);
    struct Case {
        const char* how;
        std::vector<Happening> happenings;
        bool after_the_end;
    };
    const std::vector<Case> cases = {
        {"Q while frozen", {{30 * kSecond, key("escape")}, {35 * kSecond, key("q")}}, false},
        {"Q while frozen, the note of M still shown",
         {{30 * kSecond, key("escape")}, {34 * kSecond, key("m")}, {35 * kSecond, key("q")}},
         false},
        {"Q after the end", {{107 * kSecond, key("enter")}, {110 * kSecond, key("q")}}, true},
        {"Escape after the end",
         {{107 * kSecond, key("enter")}, {110 * kSecond, key("escape")}},
         true},
    };
    for (const auto& c : cases) {
        FakeWorld world(c.happenings);
        const PacedRun run = run_paced(world, {}, {}, c.after_the_end ? &end : nullptr);
        EXPECT_EQ(c.after_the_end ? run.choice_after_end.value_or(-1) : run.exit_code, 0) << c.how;
        ASSERT_FALSE(world.frames.empty()) << c.how;
        const Frame& last = world.frames.back();
        // Presented when the choice came: the program's screen with nothing of the host's over
        // it, and no pointer, since the desktop's is the one from now on.
        EXPECT_EQ(last.at, c.happenings.back().at) << c.how;
        EXPECT_EQ(run.wall_at_end, c.happenings.back().at) << c.how;
        EXPECT_FALSE(last.banner.shown()) << c.how;
        EXPECT_FALSE(last.note.shown()) << c.how;
        EXPECT_EQ(last.pointer, hosts::no_pointer()) << c.how;
    }
}

TEST(PacedHost, WhileABannerIsUpThePlayersPointerFollowsTheMouseWithoutReachingTheMachine) {
    const hosts::Banner end = hosts::end_banner(120, 980);
    const platform::PointerPosition played{200, 150};  // the player's last in play
    const platform::PointerPosition first{300, 200};
    const platform::PointerPosition newest{330, 250};
    struct Case {
        const char* when;
        std::vector<Happening> happenings;
        Nanoseconds banner_from;
        bool after_the_end;
    };
    const std::vector<Case> cases = {
        {"frozen",
         {{29 * kSecond, played},
          {30 * kSecond, key("escape")},
          {33 * kSecond, first},
          {35 * kSecond, newest},
          {40 * kSecond, key("space")},
          {117 * kSecond, key("enter")}},
         30 * kSecond,
         false},
        {"after the end",
         {{100 * kSecond, played},
          {107 * kSecond, key("enter")},
          {108 * kSecond, first},
          {109 * kSecond, newest},
          {110 * kSecond, Click{}}},
         107 * kSecond,
         true},
    };
    for (const auto& c : cases) {
        FakeWorld world(c.happenings);
        const PacedRun run = run_paced(world, {}, {}, c.after_the_end ? &end : nullptr);
        // One pointer composed at the player's position, from the last one the host knew to
        // the newest, as soon as each came; the machine's pointer stays where it stood.
        std::vector<std::pair<Nanoseconds, platform::PointerPosition>> followed;
        std::optional<platform::PointerPosition> machine_pointer;
        for (const Frame& frame : world.frames) {
            if (!frame.banner.shown()) {
                continue;
            }
            ASSERT_EQ(frame.pointer.whose, hosts::ShownPointer::Whose::Player)
                << c.when << " at " << frame.at;
            if (followed.empty() || followed.back().second != frame.pointer.player) {
                followed.emplace_back(frame.at, frame.pointer.player);
            }
            EXPECT_EQ(frame.machine_pointer, machine_pointer.value_or(frame.machine_pointer))
                << c.when << " at " << frame.at;
            machine_pointer = frame.machine_pointer;
        }
        ASSERT_EQ(followed.size(), 3u) << c.when;
        EXPECT_EQ(followed[0].second, played) << c.when;
        EXPECT_NEAR(static_cast<double>(followed[0].first), static_cast<double>(c.banner_from),
                    20e6)
            << c.when;
        EXPECT_EQ(followed[1], std::pair(c.happenings[2].at, first)) << c.when;
        EXPECT_EQ(followed[2], std::pair(c.happenings[3].at, newest)) << c.when;
        EXPECT_EQ(machine_pointer, played) << c.when;
        // Once the banner is gone, the machine's pointer alone: frozen, the newest position
        // handed over as play goes on.
        EXPECT_EQ(world.pointer, hosts::machines_pointer()) << c.when;
        if (!c.after_the_end) {
            const auto after =
                first_frame(world, c.banner_from, [](const Frame& f) { return !f.banner.shown(); });
            ASSERT_TRUE(after) << c.when;
            EXPECT_EQ(after->pointer, hosts::machines_pointer()) << c.when;
            EXPECT_EQ(after->machine_pointer, newest) << c.when;
        }
        // Nothing of it in the recording, which replays to the same trace.
        EXPECT_TRUE(recorded_moves(run.recording, first.x, first.y).empty()) << c.when;
        EXPECT_EQ(run_headless(run.recording), test::program_lines(run.trace)) << c.when;
    }
}

// A finger points only while it touches the screen: on a touch screen no pointer stays over a
// banner where the last tap was, frozen or after the end, while the player taps elsewhere.
TEST(PacedHost, OnATouchScreenNoPointerStaysOverABanner) {
    const hosts::Banner end = hosts::end_banner(120, 980, hosts::Pointing::Touch);
    const struct {
        const char* when;
        std::vector<Happening> happenings;
        bool after_the_end;
    } cases[] = {
        {"frozen",
         {{29 * kSecond, Touch{{200, 150}}},
          {30 * kSecond, key("escape")},
          {33 * kSecond, Touch{{300, 200}}},
          {40 * kSecond, Click{}},
          {117 * kSecond, key("enter")}},
         false},
        {"after the end",
         {{100 * kSecond, Touch{{200, 150}}},
          {107 * kSecond, key("enter")},
          {108 * kSecond, Touch{{300, 200}}},
          {110 * kSecond, Click{}}},
         true},
    };
    for (const auto& c : cases) {
        FakeWorld world(c.happenings);
        run_paced(world, {}, {}, c.after_the_end ? &end : nullptr, hosts::Pointing::Touch);
        int with_banner = 0;
        for (const Frame& frame : world.frames) {
            if (frame.banner.shown()) {
                ++with_banner;
                EXPECT_EQ(frame.pointer, hosts::no_pointer()) << c.when << " at " << frame.at;
            }
        }
        EXPECT_GT(with_banner, 0) << c.when;
        EXPECT_EQ(world.pointer, hosts::machines_pointer()) << c.when;
    }
}

TEST(PacedHost, EscapeAnswersAWaitForAKeyAsAnyKeyDoesAndElsewherePauses) {
    struct Case {
        const char* wait;
        std::vector<Happening> happenings;
        std::map<std::string, std::string> environment;
        bool answers;  // Escape is handed to the machine and ends the program's wait
        // The program waits for the key without a time limit: the trace says so, as the host's.
        bool without_limit;
    };
    const std::vector<Case> cases = {
        {"the final wait", {{107 * kSecond, key("escape")}}, {}, true, false},
        {"the prompt after Ctrl+Break",
         {{30 * kSecond, platform::Key{platform::KeyKind::CtrlBreak, "ctrl+break"}},
          {32 * kSecond, key("escape")}},
         {},
         true,
         true},
        {"the prompt after a run-time error",
         {{3 * kSecond, key("escape")}},
         {{"COMSPEC", "/bin/sh"}},
         true,
         true},
        {"a tone of the opening",
         {{2 * kSecond + 300 * kMs, key("escape")},
          {4 * kSecond, key("space")},
          {10 * kSecond, Quit{0}}},
         {},
         false,
         false},
        {"the machine's Pause",
         {{30 * kSecond, platform::Key{platform::KeyKind::Pause, "pause"}},
          {31 * kSecond, key("escape")},
          {33 * kSecond, key("space")},
          {40 * kSecond, Quit{0}}},
         {},
         false,
         true},
    };
    for (const auto& c : cases) {
        FakeWorld world(c.happenings);
        const PacedRun run = run_paced(world, c.environment);
        const auto keys = events_named(run.trace, "key");
        const auto exits = events_named(run.trace, "exit");
        ASSERT_EQ(exits.size(), 1u) << c.wait;
        const auto waiting = events_named(run.trace, "waiting");
        ASSERT_EQ(waiting.size(), c.without_limit ? 1u : 0u) << c.wait;
        if (c.without_limit && c.answers) {
            // Written as the wait began, before the key that answers it.
            EXPECT_LT(waiting[0].t, keys.back().t) << c.wait;
        }
        if (c.answers) {
            // No freeze: the key reaches the program, which ends at once, and a replay hands it
            // over where the window did.
            EXPECT_EQ(world.holds, 0) << c.wait;
            EXPECT_TRUE(world.presented_banners.empty()) << c.wait;
            ASSERT_FALSE(keys.empty()) << c.wait;
            EXPECT_EQ(keys.back().fields.at("name"), "escape") << c.wait;
            EXPECT_NEAR(exits[0].t, keys.back().t, 0.001) << c.wait;
            EXPECT_NEAR(static_cast<double>(run.wall_at_end - run.origin), exits[0].t * 1e9, 20e6)
                << c.wait;
            EXPECT_NE(run.recording.find(" key escape\n"), std::string::npos) << c.wait;
            EXPECT_EQ(run_headless(run.recording, c.environment), test::program_lines(run.trace))
                << c.wait;
        } else {
            EXPECT_EQ(world.holds, 1) << c.wait;
            EXPECT_EQ(world.presented_banners, std::vector{hosts::pause_banner(true)}) << c.wait;
            for (const auto& key : keys) {
                EXPECT_NE(key.fields.at("name"), "escape") << c.wait;
            }
        }
    }
}

// A finger has no keys: a tap answers the program's wait for a key as Enter does, and only there;
// a mouse's click answers nothing.
TEST(PacedHost, ATapAnswersAWaitForAKeyAsEnter) {
    struct Case {
        const char* what;
        std::vector<Happening> happenings;
        std::map<std::string, std::string> environment;
        bool answers;  // Enter is handed to the machine at the tap and ends the program's wait
    };
    const auto tap = [](Nanoseconds at) {
        return std::vector<Happening>{{at, Touch{{320, 240}}}, {at, Click{}}};
    };
    const std::vector<Case> cases = {
        {"a tap in the final wait", tap(107 * kSecond), {}, true},
        {"a tap at the prompt after a run-time error",
         tap(3 * kSecond),
         {{"COMSPEC", "/bin/sh"}},
         true},
        {"a click in the final wait", {{107 * kSecond, Click{}}}, {}, false},
        {"a finger's move in the final wait", {{107 * kSecond, Touch{{320, 240}}}}, {}, false},
        {"a tap in play", tap(30 * kSecond), {}, false},
    };
    for (const auto& c : cases) {
        FakeWorld world(c.happenings);
        const PacedRun run = run_paced(world, c.environment);
        const auto keys = events_named(run.trace, "key");
        const auto exits = events_named(run.trace, "exit");
        ASSERT_EQ(exits.size(), 1u) << c.what;
        EXPECT_EQ(run.recording.find(" key enter\n") != std::string::npos, c.answers) << c.what;
        if (c.answers) {
            ASSERT_EQ(keys.size(), 1u) << c.what;
            EXPECT_EQ(keys[0].fields.at("name"), "enter") << c.what;
            EXPECT_NEAR(keys[0].t, static_cast<double>(c.happenings[0].at - run.origin) / 1e9, 0.05)
                << c.what;
            EXPECT_NEAR(exits[0].t, keys[0].t, 0.001) << c.what;
            EXPECT_EQ(run_headless(run.recording, c.environment), test::program_lines(run.trace))
                << c.what;
        } else {
            EXPECT_TRUE(keys.empty()) << c.what;
        }
    }
}

TEST(PacedHost, MShowsTheSoundsStateForAMomentInPlayFrozenAndPausedAndTheNoteGoesByItself) {
    // M in play, while frozen and while the machine waits in its Pause without a time limit;
    // nothing else happens while each note is up, so the pacing must wake to take it off.
    FakeWorld world({{20 * kSecond, key("m")},
                     {30 * kSecond, key("escape")},
                     {32 * kSecond, key("m")},
                     {40 * kSecond, key("space")},
                     {50 * kSecond, platform::Key{platform::KeyKind::Pause, "pause"}},
                     {51 * kSecond, key("m")},
                     {55 * kSecond, key("space")},
                     {60 * kSecond, Quit{0}}});
    const PacedRun run = run_paced(world);
    struct Case {
        const char* when;
        Nanoseconds pressed;
        bool sound_on;
        hosts::Banner banner;  // under the note, all the while
    };
    const std::vector<Case> cases = {
        {"in play", 20 * kSecond, false, {}},
        {"frozen", 32 * kSecond, true, hosts::pause_banner(true)},
        {"in the machine's Pause", 51 * kSecond, false, {}},
    };
    const Nanoseconds period = world.frame_period();
    for (const auto& c : cases) {
        const auto shown =
            first_frame(world, c.pressed, [](const Frame& f) { return f.note.shown(); });
        ASSERT_TRUE(shown) << c.when;
        EXPECT_EQ(shown->note, hosts::sound_note(c.sound_on)) << c.when;
        EXPECT_LT(shown->at - c.pressed, period) << c.when;
        const auto gone =
            first_frame(world, shown->at, [](const Frame& f) { return !f.note.shown(); });
        ASSERT_TRUE(gone) << c.when;
        EXPECT_GE(gone->at - c.pressed, SoundNote::kShownFor) << c.when;
        EXPECT_LT(gone->at - c.pressed, SoundNote::kShownFor + period) << c.when;
        for (const Frame& frame : world.frames) {
            if (frame.at >= shown->at && frame.at <= gone->at) {
                EXPECT_EQ(frame.banner, c.banner) << c.when << " at " << frame.at;
            }
        }
    }
    // While frozen the banner says what M does next.
    EXPECT_EQ(world.presented_banners,
              (std::vector<hosts::Banner>{hosts::pause_banner(false), hosts::pause_banner(true)}));
    EXPECT_FALSE(world.sound_on());
    EXPECT_FALSE(world.note.shown());
    EXPECT_EQ(events_named(run.trace, "key").size(), 2u);  // the Pause and the key that ends it
}

}  // namespace
}  // namespace plim::realtime
