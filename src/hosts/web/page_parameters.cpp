#include "hosts/web/page_parameters.h"

#include <charconv>

#include "hosts/common/time_text.h"

namespace plim::web {

std::variant<PageParameters, std::string> parse_page_parameters(
    const std::vector<std::string_view>& arguments) {
    PageParameters parameters;
    bool script = false;
    for (const std::string_view argument : arguments) {
        const auto equals = argument.find('=');
        const std::string_view name = argument.substr(0, equals);
        const std::string_view value =
            equals == std::string_view::npos ? std::string_view{} : argument.substr(equals + 1);
        if (name == "clock") {
            parameters.clock_hundredths = hosts::parse_clock(value);
            if (!parameters.clock_hundredths) {
                return "clock=" + std::string(value) + " is not a time of day HH:MM:SS.hh";
            }
        } else if (name == "daily") {
            parameters.daily = hosts::parse_date(value);
            if (!parameters.daily) {
                return "daily=" + std::string(value) + " is not a date YYYY-MM-DD";
            }
        } else if (name == "autoplay") {
            std::uint64_t seed = 0;
            const auto [end, error] =
                std::from_chars(value.data(), value.data() + value.size(), seed);
            if (value.empty() || error != std::errc{} || end != value.data() + value.size()) {
                return "autoplay=" + std::string(value) +
                       " is not a whole number to seed the player";
            }
            parameters.autoplay_seed = seed;
        } else if (name == "watch") {
            parameters.watch = true;
        } else if (name == "script") {
            script = true;
        }
    }
    if (script && parameters.watch) {
        return "give script= or watch=, not both: each names the recording to play";
    }
    if (parameters.daily && parameters.clock_hundredths) {
        return "daily= and clock= both set the clock; give one of them";
    }
    return parameters;
}

}  // namespace plim::web
