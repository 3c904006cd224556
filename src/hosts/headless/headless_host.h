#pragma once
// The virtual-time host: the clock moves only when the program spends or waits time, so a whole
// game runs in a moment and is repeatable to the bit. Input comes from a script; output is a
// trace and screenshots.

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "hosts/headless/script.h"
#include "hosts/headless/trace_writer.h"
#include "platform/host.h"

namespace plim::headless {

struct ShotRequest {
    std::optional<platform::Nanoseconds> at;  // nothing: at the end of the program
    std::filesystem::path file;
};

// Generates input from what the program shows, for instance a simulated player. Called each time
// the host lets time run, before the scripted input.
class InputSource {
public:
    virtual ~InputSource() = default;
    // The next moment at which the source wants to act, no earlier than `now`.
    virtual platform::Nanoseconds next_action(platform::Nanoseconds now) const = 0;
    virtual void act(platform::Machine& machine) = 0;
};

class HeadlessHost final : public platform::Host {
public:
    HeadlessHost(Script script, std::vector<ShotRequest> shots, std::ostream* trace);

    void set_input_source(InputSource* source) { input_source_ = source; }

    void run_until(platform::Machine& machine, platform::Nanoseconds deadline,
                   platform::Wake wake) override;
    void record(platform::Machine& machine, const platform::Event& event) override;

    // Takes the shots still due (the end shots among them) and flushes the trace. Returns the
    // problems met writing files, one line each.
    std::vector<std::string> finish(const platform::Machine& machine);
    // The game's score as last reported, 0 until it reports one.
    int score() const { return score_; }

private:
    void take_shots_due(const platform::Machine& machine, platform::Nanoseconds t);
    void write_tones(platform::Machine& machine);
    bool keys_remain() const;

    Script script_;
    std::size_t next_input_ = 0;
    std::vector<ShotRequest> shots_;  // timed ones sorted by time, end ones last
    std::size_t next_shot_ = 0;
    std::optional<TraceWriter> trace_;
    InputSource* input_source_ = nullptr;
    std::vector<std::string> problems_;
    int score_ = 0;
};

}  // namespace plim::headless
