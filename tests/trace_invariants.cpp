#include "trace_invariants.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include <gtest/gtest.h>

namespace plim::testing {
namespace {

using platform::Nanoseconds;

constexpr Nanoseconds kMillisecond = 1'000'000;
constexpr Nanoseconds kSecond = 1'000 * kMillisecond;
constexpr Nanoseconds kGameLength = 90 * kSecond;
constexpr int kPointsPerHit = 10;
constexpr int kSweepTones = 17;  // 1000 Hz to 1480 Hz in steps of 30
constexpr int kHideFrequency = 70;
constexpr std::int64_t kFinalWaitTicks = 3640;

// The program notices a key at its next break check, before its next request. The longest
// request is the one-second delay of the opening and the game-over sequence; in play every
// request is short, and every wait wakes on a key.
constexpr Nanoseconds kLongestRequest = 1100 * kMillisecond;
constexpr Nanoseconds kShortRequests = 1 * kMillisecond;

struct Tone {
    Nanoseconds start = 0;
    Nanoseconds length = 0;
    int frequency = 0;
    std::string duration;  // in ticks, as the trace writes it
    Nanoseconds end() const { return start + length; }
};

struct KeyPress {
    Nanoseconds at = 0;
    std::string name;
};

struct Hit {
    Nanoseconds at = 0;
    int score = 0;
    std::size_t first_tone = 0;  // the first tone traced after the score
};

struct Interval {
    Nanoseconds from = 0;
    Nanoseconds to = 0;
};

struct GameTrace {
    std::vector<Tone> tones;
    std::vector<KeyPress> keys;
    std::vector<Hit> hits;
    std::map<std::string, Nanoseconds> phases;
    std::optional<Nanoseconds> passes_at;
    long long passes = 0;
    int exits = 0;
    std::optional<Nanoseconds> exit_at;
    int exit_code = -1;
    bool exit_last = false;
    std::optional<Nanoseconds> break_at;  // the first Ctrl+Break

    std::optional<Nanoseconds> phase(const std::string& name) const {
        const auto found = phases.find(name);
        return found == phases.end() ? std::nullopt : std::optional(found->second);
    }
};

Nanoseconds nanoseconds(double seconds) {
    return std::llround(seconds * 1e9);
}

GameTrace read_trace(const std::vector<TraceLine>& trace) {
    GameTrace game;
    for (const TraceLine& line : trace) {
        const Nanoseconds t = nanoseconds(line.t);
        game.exit_last = false;
        if (line.ev == "tone") {
            game.tones.push_back({t, nanoseconds(line.number("len")),
                                  static_cast<int>(line.number("f")), line.fields.at("d")});
        } else if (line.ev == "key") {
            game.keys.push_back({t, line.fields.at("name")});
            if (line.fields.at("name") == "ctrl+break" && !game.break_at) {
                game.break_at = t;
            }
        } else if (line.ev == "score") {
            game.hits.push_back({t, static_cast<int>(line.number("value")), game.tones.size()});
        } else if (line.ev == "phase") {
            game.phases.emplace(line.fields.at("name"), t);
        } else if (line.ev == "passes") {
            game.passes_at = t;
            game.passes = static_cast<long long>(line.number("count"));
        } else if (line.ev == "exit") {
            ++game.exits;
            game.exit_at = t;
            game.exit_code = static_cast<int>(line.number("code"));
            game.exit_last = true;
        }
    }
    return game;
}

// A pause lasts from the Pause key to the next ordinary key (swallowed) or Ctrl+Break.
std::vector<Interval> pauses_of(const GameTrace& game) {
    std::vector<Interval> pauses;
    bool paused = false;
    for (const KeyPress& key : game.keys) {
        if (key.name == "pause" && !paused) {
            paused = true;
            pauses.push_back({key.at, game.exit_at.value_or(key.at)});
        } else if (key.name != "pause" && key.name != "ctrl+prtsc" && paused) {
            paused = false;
            pauses.back().to = key.at;
        }
    }
    return pauses;
}

bool any_pause_starts_in(const std::vector<Interval>& pauses, Nanoseconds from, Nanoseconds to) {
    return std::any_of(pauses.begin(), pauses.end(),
                       [&](const Interval& p) { return p.from >= from && p.from <= to; });
}

// The time a stretch of `running` program time takes from `from`, pauses included.
Nanoseconds end_of_running(Nanoseconds from, Nanoseconds running,
                           const std::vector<Interval>& pauses) {
    Nanoseconds end = from + running;
    for (const Interval& pause : pauses) {
        if (pause.from >= from && pause.from < end) {
            end += pause.to - pause.from;
        }
    }
    return end;
}

void expect_clean_exit(int exit_code, const GameTrace& game) {
    EXPECT_EQ(exit_code, 0);
    EXPECT_EQ(game.exits, 1);
    EXPECT_EQ(game.exit_code, 0);
    EXPECT_TRUE(game.exit_last) << "events after the exit";
}

void expect_phases_in_order(const GameTrace& game) {
    if (!game.break_at) {
        for (const char* name : {"opening", "play", "gameover", "wait"}) {
            EXPECT_TRUE(game.phase(name)) << "no phase " << name;
        }
        EXPECT_TRUE(game.passes_at) << "no passes";
    }
    Nanoseconds previous = 0;
    for (const auto& moment : {game.phase("opening"), game.phase("play"), game.passes_at,
                               game.phase("gameover"), game.phase("wait"), game.exit_at}) {
        if (moment) {
            EXPECT_GE(*moment, previous) << "phases out of order";
            previous = *moment;
        }
    }
}

// A tone waits for the one before it: none starts before its predecessor ends.
void expect_tones_in_turn(const GameTrace& game) {
    for (std::size_t i = 1; i < game.tones.size(); ++i) {
        if (game.tones[i].start < game.tones[i - 1].end()) {
            ADD_FAILURE() << "the tone at " << game.tones[i].start << " ns starts before the one "
                          << "before it ends, at " << game.tones[i - 1].end() << " ns";
            return;
        }
    }
}

// While paused the program does nothing, from its next break check to the release.
void expect_halted_while_paused(const GameTrace& game, const std::vector<Interval>& pauses) {
    const auto play = game.phase("play");
    for (const Interval& pause : pauses) {
        const bool in_play =
            play && pause.from > *play && game.passes_at && pause.to < *game.passes_at;
        const Nanoseconds halted = pause.from + (in_play ? kShortRequests : kLongestRequest);
        const auto during = [&](Nanoseconds t) { return t > halted && t < pause.to; };
        const bool tone = std::any_of(game.tones.begin(), game.tones.end(),
                                      [&](const Tone& t) { return during(t.start); });
        const bool hit = std::any_of(game.hits.begin(), game.hits.end(),
                                     [&](const Hit& h) { return during(h.at); });
        if (tone || hit) {
            ADD_FAILURE() << "the program went on during the pause from " << pause.from << " ns to "
                          << pause.to << " ns";
            return;
        }
    }
}

// What is wrong with the tones that follow a hit's score, if anything: the 17 rising tones and
// the plim's low tone, each at 0.1 tick, the first as soon as the tone before the hit is over,
// each of the others as soon as the one before it ends (unless a pause came in between).
std::string sweep_fault(const GameTrace& game, const Hit& hit, std::size_t sounded, bool paused) {
    Nanoseconds due =
        hit.first_tone > 0 ? std::max(hit.at, game.tones[hit.first_tone - 1].end()) : hit.at;
    for (std::size_t k = 0; k < sounded; ++k) {
        const Tone& tone = game.tones[hit.first_tone + k];
        const int frequency = k < kSweepTones ? 1000 + 30 * static_cast<int>(k) : kHideFrequency;
        if (tone.frequency != frequency || tone.duration != "0.1" ||
            (!paused && tone.start != due)) {
            return "tone " + std::to_string(k) + " after the score is " +
                   std::to_string(tone.frequency) + " Hz for " + tone.duration + " tick at " +
                   std::to_string(tone.start) + " ns, not " + std::to_string(frequency) +
                   " Hz for 0.1 tick at " + std::to_string(due) + " ns";
        }
        due = tone.end();
    }
    return "";
}

// How many of the tones a hit should sound (its sweep and the low tone) the trace has after it.
std::size_t sounded_after(const GameTrace& game, const Hit& hit) {
    return std::min<std::size_t>(game.tones.size() - hit.first_tone, kSweepTones + 1);
}

// What is wrong with hit number `h`, if anything: 10 more points than `score`, its tones, and
// nothing else sounding or scoring before `end`, when the score has been redrawn.
std::string hit_fault(const GameTrace& game, std::size_t h, int score, Nanoseconds end,
                      const std::vector<Interval>& pauses) {
    const Hit& hit = game.hits[h];
    const std::size_t sounded = sounded_after(game, hit);
    if (hit.score != score + kPointsPerHit) {
        return "the score went from " + std::to_string(score) + " to " + std::to_string(hit.score);
    }
    if (sounded < kSweepTones + 1 && !game.break_at) {
        return "only " + std::to_string(sounded) + " tones after the score";
    }
    const bool paused = any_pause_starts_in(pauses, hit.at - kShortRequests, end);
    if (auto fault = sweep_fault(game, hit, sounded, paused); !fault.empty()) {
        return fault;
    }
    const std::size_t next_tone = hit.first_tone + sounded;
    if (next_tone < game.tones.size() && game.tones[next_tone].start < end) {
        return "a tone at " + std::to_string(game.tones[next_tone].start) + " ns";
    }
    if (h + 1 < game.hits.size() && game.hits[h + 1].at < end) {
        return "another hit at " + std::to_string(game.hits[h + 1].at) + " ns";
    }
    return "";
}

// Each hit scores 10 more, then sounds its sweep, hides the plim and redraws the score; the
// loop stands still meanwhile. Gives the time inside each hit. Stops at the first faulty hit.
std::vector<Interval> expect_hits(const GameTrace& game, const std::vector<Interval>& pauses,
                                  const RedrawTime& redraw_time) {
    std::vector<Interval> inside;
    int score = 0;
    for (std::size_t h = 0; h < game.hits.size(); ++h) {
        const Hit& hit = game.hits[h];
        // A game broken off during the sweep ends it there.
        const Nanoseconds end =
            sounded_after(game, hit) >= kSweepTones
                ? end_of_running(game.tones[hit.first_tone + kSweepTones - 1].end(),
                                 redraw_time(hit.score), pauses)
                : game.exit_at.value_or(hit.at);
        if (const auto fault = hit_fault(game, h, score, end, pauses); !fault.empty()) {
            ADD_FAILURE() << "the hit at " << hit.at << " ns: " << fault;
            break;
        }
        score = hit.score;
        inside.push_back({hit.at, end});
    }
    return inside;
}

// A tone that starts the moment the one before it ends had the program waiting for it.
std::vector<Interval> tone_waits(const GameTrace& game) {
    std::vector<Interval> waits;
    for (std::size_t i = 1; i < game.tones.size(); ++i) {
        if (game.tones[i].start == game.tones[i - 1].end()) {
            waits.push_back({game.tones[i - 1].start, game.tones[i].start});
        }
    }
    return waits;
}

// The intervals cut to [from, to] and merged, in order.
std::vector<Interval> merged_within(std::vector<Interval> intervals, Nanoseconds from,
                                    Nanoseconds to) {
    std::sort(intervals.begin(), intervals.end(),
              [](const Interval& a, const Interval& b) { return a.from < b.from; });
    std::vector<Interval> merged;
    for (Interval interval : intervals) {
        interval = {std::max(interval.from, from), std::min(interval.to, to)};
        if (interval.from >= interval.to) {
            continue;
        }
        if (!merged.empty() && interval.from <= merged.back().to) {
            merged.back().to = std::max(merged.back().to, interval.to);
        } else {
            merged.push_back(interval);
        }
    }
    return merged;
}

// Play lasts 90 s of the clock, and the loop makes about a pass a millisecond while it runs.
std::optional<PlayFigures> expect_play(const GameTrace& game, const std::vector<Interval>& held) {
    const auto start = game.phase("play");
    if (!start || !game.passes_at) {
        return std::nullopt;
    }
    PlayFigures play{*start, *game.passes_at, 0, game.passes};
    const auto stretches = merged_within(held, play.start, play.end);
    for (const Interval& stretch : stretches) {
        play.held += stretch.to - stretch.from;
    }
    // The end test compares two clock readings. The clock moves a tick (54.9 ms) at a time,
    // shows hundredths and is read as a single (steps of 2^-7 s late in the day), so the test
    // can find 90 s up to that much early or late.
    const Nanoseconds tick = platform::pit_clocks_to_ns(platform::kPitClocksPerTick);
    const Nanoseconds reading = tick + 10 * kMillisecond + kSecond / 128;
    // The pass that began before the time was up runs to its end, a hit's sweep and score
    // redraw or a show-all's tones included; then the passes are reported.
    const Nanoseconds last_pass =
        2 * kMillisecond + (!stretches.empty() && stretches.back().to >= play.end - 5 * kMillisecond
                                ? play.end - stretches.back().from
                                : 0);
    EXPECT_GE(play.end - play.start, kGameLength - reading);
    EXPECT_LE(play.end - play.start, kGameLength + reading + last_pass);
    // Ten requests of 0.1 ms a pass. Besides the passes, the loop only spends a few requests at
    // each pop-up tick and in a hide-all of empty holes: well under 1% of the time.
    EXPECT_NEAR(play.pass_rate(), 1000, 30) << play.passes << " passes in " << play.seconds()
                                            << " s, " << play.held * 1e-9 << " s of it held";
    return play;
}

// The final wait ends at the first ordinary key after it begins (a Pause holds it, and the key
// that ends the pause is swallowed) or after 3640 ticks; Ctrl+Break ends it as well.
void expect_final_wait(const GameTrace& game, std::int64_t clock_hundredths) {
    const auto begins = game.phase("wait");
    if (!begins || !game.exit_at) {
        return;
    }
    platform::Timer timer(clock_hundredths);
    timer.advance_to(*begins);
    const Nanoseconds deadline = timer.time_of_tick(timer.ticks() + kFinalWaitTicks);
    Nanoseconds ends = deadline;
    bool paused = false;
    for (const KeyPress& key : game.keys) {
        if (key.at <= *begins || key.name == "ctrl+prtsc") {
            continue;
        }
        if (!paused && key.at >= deadline) {
            break;
        }
        if (key.name == "pause") {
            paused = true;
        } else if (paused && key.name != "ctrl+break") {
            paused = false;
            if (key.at >= deadline) {
                ends = key.at;
                break;
            }
        } else {
            ends = key.at;
            break;
        }
    }
    EXPECT_GE(*game.exit_at, ends);
    EXPECT_LE(*game.exit_at, ends + kShortRequests);
}

void expect_break_ends_the_game(const GameTrace& game) {
    if (!game.break_at || !game.exit_at) {
        return;
    }
    EXPECT_GE(*game.exit_at, *game.break_at);
    EXPECT_LE(*game.exit_at, *game.break_at + kLongestRequest);
}

}  // namespace

std::optional<PlayFigures> expect_whole_game_invariants(int exit_code,
                                                        const std::vector<TraceLine>& trace,
                                                        std::int64_t clock_hundredths,
                                                        const RedrawTime& redraw_time) {
    const GameTrace game = read_trace(trace);
    const auto pauses = pauses_of(game);
    expect_clean_exit(exit_code, game);
    expect_phases_in_order(game);
    expect_tones_in_turn(game);
    expect_halted_while_paused(game, pauses);
    auto held = expect_hits(game, pauses, redraw_time);
    const auto waits = tone_waits(game);
    held.insert(held.end(), waits.begin(), waits.end());
    held.insert(held.end(), pauses.begin(), pauses.end());
    const auto play = expect_play(game, held);
    expect_final_wait(game, clock_hundredths);
    expect_break_ends_the_game(game);
    return play;
}

}  // namespace plim::testing
