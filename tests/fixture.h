#pragma once
// A test bench for programs on the emulated PC: a machine, the headless host and a run of a
// program on them, with the trace, the reported events and the screen to look at afterwards.

#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "platform/events.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "services/services.h"

namespace plim::test {

using platform::Nanoseconds;

// The emulated time of one request at the default speed.
inline constexpr Nanoseconds kRequestCost =
    platform::kNanosecondsPerSecond / services::kDefaultRequestsPerSecond;

constexpr Nanoseconds milliseconds(std::int64_t ms) {
    return ms * 1'000'000;
}

struct TimedEvent {
    Nanoseconds t = 0;
    platform::Event event;
};

// Presses keys of any kind at given times, modifiers among them (which a script cannot name).
class TimedKeys final : public hosts::InputSource {
  public:
    explicit TimedKeys(std::vector<std::pair<Nanoseconds, platform::Key>> presses)
        : presses_(std::move(presses)) {}

    Nanoseconds next_action(Nanoseconds now) const override {
        return next_ < presses_.size() ? std::max(presses_[next_].first, now) : platform::kForever;
    }
    std::optional<hosts::Input> act(const platform::Machine&) override {
        return presses_[next_++].second;
    }

  private:
    std::vector<std::pair<Nanoseconds, platform::Key>> presses_;
    std::size_t next_ = 0;
};

struct BenchSetup {
    std::string script;  // headless script text, "T move X Y" / "T key NAME" lines
    platform::MachineSetup machine{};
    std::vector<headless::ShotRequest> shots{};
    std::int64_t requests_per_second = services::kDefaultRequestsPerSecond;
    hosts::InputSource* input = nullptr;
};

inline BenchSetup with_script(std::string script) {
    BenchSetup setup;
    setup.script = std::move(script);
    return setup;
}

// The exit code of a program ended by a run-time error.
inline constexpr int kErrorExit = 1;

// Runs a program on a fresh machine and the headless host, and keeps what it reported.
class Bench final : private platform::Host {
  public:
    explicit Bench(BenchSetup setup = {});
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;

    // Runs the program to its end; gives the exit code. The shots still due are taken.
    int run(const services::Program& program);

    platform::Machine machine;
    std::vector<TimedEvent> events;          // every event reported, in order
    std::vector<std::string> shot_problems;  // what went wrong writing shots

    std::string trace() const { return trace_.str(); }
    // The events of one kind, in order.
    template <class E>
    std::vector<E> events_of() const {
        std::vector<E> found;
        for (const auto& e : events) {
            if (const auto* match = std::get_if<E>(&e.event)) {
                found.push_back(*match);
            }
        }
        return found;
    }

  private:
    void run_until(platform::Machine& m, Nanoseconds deadline, platform::Wake wake) override {
        host_.run_until(m, deadline, wake);
    }
    Nanoseconds quiet_until(const platform::Machine& m) const override {
        return host_.quiet_until(m);
    }
    void record(platform::Machine& m, const platform::Event& event) override;

    std::int64_t requests_per_second_;
    std::ostringstream trace_;
    headless::HeadlessHost host_;
};

// One line of a JSON Lines trace: each field's value, strings unquoted, numbers as written.
using TraceLine = std::map<std::string, std::string>;

std::vector<TraceLine> parse_trace(std::string_view jsonl);
// The lines whose "ev" is `name`.
std::vector<TraceLine> trace_events(std::string_view jsonl, std::string_view name);
// The trace without the host's own lines ("host":true): what a replay of the run gives again.
std::string program_lines(std::string_view jsonl);

// The text in the cells of a text row, recognised from the glyphs of the font (any lit colour);
// '?' for a cell that shows no printable character.
std::string text_at(const platform::Vga& vga, int row, int column, int length);

}  // namespace plim::test
