/*
 * Runs a recording through checks of rising cost: parsing, then the header's day, clock and speed,
 * then a full replay, then the rules on the player's input. The first that fails gives the
 * refusal, so the replay is spent only on a recording whose header fits. The score comes from the
 * replay, and the text kept is written anew from the parsed script, not copied from what was sent.
 */
#include "server/game_check.h"

#include <algorithm>
#include <string>
#include <utility>

#include "hosts/common/daily_clock.h"
#include "hosts/common/script.h"
#include "replay/replay.h"
#include "server/person_rules.h"
#include "services/runtime.h"

namespace plim::server {
namespace {

constexpr std::size_t kLongestQuotedReason = 160;

// The interval leaves out `after` and includes `until`: a move at the very moment a plim shows
// does not count, one at the moment of the hit does.
bool moved_within(const std::vector<hosts::TimedInput>& inputs, platform::Nanoseconds after,
                  platform::Nanoseconds until) {
    return std::any_of(inputs.begin(), inputs.end(), [&](const hosts::TimedInput& input) {
        return std::holds_alternative<platform::PointerPosition>(input.input) && input.at > after &&
               input.at <= until;
    });
}

std::vector<Touch> touches_moved_to(const std::vector<replay::ShownPlim>& plims,
                                    const std::vector<hosts::TimedInput>& inputs) {
    std::vector<Touch> touches;
    for (const auto& plim : plims) {
        if (plim.hit && moved_within(inputs, plim.shown_at, plim.gone_at)) {
            touches.push_back({plim.hole, plim.gone_at});
        }
    }
    return touches;
}

}  // namespace

bool day_is_open(const hosts::CalendarDate& date, std::int64_t today) {
    const std::int64_t day = hosts::day_number(date);
    // With today 100, days 99, 100 and 101 are open; this leaves room for players whose local date
    // is not the server's.
    return day >= today - 1 && day <= today + 1;
}

std::variant<CheckedGame, Refusal> check_game(std::string_view recording, std::int64_t today,
                                              std::shared_ptr<const platform::Disk> pictures) {
    auto parsed = hosts::parse_script(recording);
    if (const auto* error = std::get_if<hosts::ScriptError>(&parsed)) {
        // The parser's reason quotes the line; a long line is only counted.
        const bool short_reason = error->reason.size() <= kLongestQuotedReason;
        return Refusal{400, "not a recording: line " + std::to_string(error->line) +
                                (short_reason ? ": " + error->reason : std::string())};
    }
    auto& script = std::get<hosts::Script>(parsed);
    const auto& daily = script.header.daily;
    if (!daily) {
        return Refusal{422, "not a day's game"};
    }
    if (!day_is_open(*daily, today)) {
        return Refusal{422, "the day " + hosts::date_text(*daily) + " is not open"};
    }
    // A missing clock equals no value, so a recording without one is refused here; the dereference
    // for the machine's setup below relies on that.
    if (script.clock_hundredths != hosts::daily_clock_hundredths(*daily)) {
        return Refusal{422, "the clock is not the day's clock"};
    }
    // A recording that names no speed counts as played at the default one.
    if (script.header.requests_per_second.value_or(services::kDefaultRequestsPerSecond) !=
        services::kDefaultRequestsPerSecond) {
        return Refusal{422, "the day's game is played at the default speed"};
    }
    if (script.header.wall_speed) {
        return Refusal{422, "played on a test's fast clock, not by a person"};
    }
    const hosts::CalendarDate date = *daily;
    // The script is passed by value and not moved, as its inputs and its canonical text are still
    // needed after the replay.
    const replay::Result result =
        replay::play(platform::MachineSetup{.time_of_day_hundredths = *script.clock_hundredths,
                                            .environment = {},
                                            .disk = std::move(pictures)},
                     script, services::kDefaultRequestsPerSecond);
    if (!result.whole_game) {
        return Refusal{422, "the recording does not play one whole game to its end"};
    }
    if (const auto why =
            not_a_person(person_figures(script.inputs, result.plims), script.header.pointer)) {
        return Refusal{422, "not a person's game: " + *why};
    }
    return CheckedGame{.date = date,
                       .score = result.score,
                       .touches = touches_moved_to(result.plims, script.inputs),
                       .recording = hosts::recording_text(script)};
}

}  // namespace plim::server
