/*
 * Reads the page's name=value arguments one by one into a PageParameters and stops at the first
 * malformed one with a line of text about it. Checks that involve several arguments wait until
 * after the loop, so their order does not matter. A name given twice keeps its last value, and an
 * unknown name is skipped without an error.
 */
#include "hosts/web/page_parameters.h"

#include <charconv>

#include "hosts/common/player_name.h"
#include "hosts/common/script.h"
#include "hosts/common/time_text.h"

namespace plim::web {
namespace {

// `text` as a whole number, all of it.
template <typename Whole>
std::optional<Whole> whole_number(std::string_view text) {
    Whole number = 0;
    // The number must reach the end of the text, since from_chars() stops quietly at the first
    // character that does not fit: "12" gives 12, while "12x", "+12" and an empty text give
    // nothing. A number too large for `Whole` comes back as an error, not wrapped round.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return number;
}

}  // namespace

std::variant<PageParameters, std::string> parse_page_parameters(
    const std::vector<std::string_view>& arguments) {
    PageParameters parameters;
    bool script = false;
    std::optional<std::string> board_name;
    for (const std::string_view argument : arguments) {
        // Splits at the first '=' only, so a value may contain more of them: "script=a?b=c" gives
        // "script" and "a?b=c". Without one, `equals` is npos, the whole argument becomes the name
        // and the value is empty.
        const auto equals = argument.find('=');
        const std::string_view name = argument.substr(0, equals);
        const std::string_view value =
            equals == std::string_view::npos ? std::string_view{} : argument.substr(equals + 1);
        if (name == "clock") {
            parameters.run.clock_hundredths = hosts::parse_clock(value);
            if (!parameters.run.clock_hundredths) {
                return "clock=" + std::string(value) + " is not a time of day HH:MM:SS.hh";
            }
        } else if (name == "daily" && value.empty()) {
            // Both "daily" and "daily=" come here and leave the date unset; this test must stay
            // ahead of the next one, which would refuse the empty value as a date.
            parameters.run.daily = hosts::DailyRequest{};
        } else if (name == "daily") {
            const auto date = hosts::parse_date(value);
            if (!date) {
                return "daily=" + std::string(value) + " is not a date YYYY-MM-DD";
            }
            parameters.run.daily = hosts::DailyRequest{date};
        } else if (name == "autoplay") {
            parameters.run.autoplay_seed = whole_number<std::uint64_t>(value);
            if (!parameters.run.autoplay_seed) {
                return "autoplay=" + std::string(value) +
                       " is not a whole number to seed the player";
            }
        } else if (name == "wall-speed") {
            const auto speed = whole_number<std::int64_t>(value);
            // The limits themselves are allowed. The empty result is tested first because the
            // comparisons read through it.
            if (!speed || *speed < hosts::kSlowestWallSpeed || *speed > hosts::kFastestWallSpeed) {
                return "wall-speed=" + std::string(value) + " is not a whole number " +
                       std::to_string(hosts::kSlowestWallSpeed) + " to " +
                       std::to_string(hosts::kFastestWallSpeed);
            }
            parameters.wall_speed = *speed;
        } else if (name == "watch") {
            parameters.watch = hosts::ReplaySource{};
        } else if (name == "by") {
            auto checked = hosts::player_name(value);
            if (const auto* refused = std::get_if<hosts::NameRefusal>(&checked)) {
                return "by= is no name on a board: " + refused->reason;
            }
            board_name = std::get<std::string>(std::move(checked));
        } else if (name == "script") {
            // Only the presence of the name counts here, for the check against watch= below; the
            // value is not read.
            script = true;
        }
    }
    if (script && parameters.watch) {
        return "give script= or watch=, not both: each names the recording to play";
    }
    if (board_name && !parameters.watch) {
        return "by= says whose game watch= names; give watch= too";
    }
    // Filled in after the loop because watch= assigns a fresh source: set inside the loop, the
    // name would be lost whenever by= came before watch=.
    if (board_name) {
        *parameters.watch = {hosts::ReplaySource::Kind::Board, *board_name};
    }
    // Runs last, on the complete request; the page's own words go along so that a message can name
    // things as the address does.
    if (auto error = hosts::request_error(parameters.run, kPageWords)) {
        return *std::move(error);
    }
    return parameters;
}

}  // namespace plim::web
