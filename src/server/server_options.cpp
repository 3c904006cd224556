/*
 * Turns the argument list into either a filled ServerOptions or a ServerUsageError for the first
 * thing found wrong. Arguments are read left to right as names and values; numbers, addresses and
 * dates are checked as they are met, and the required options once the list is through. Nothing is
 * printed here: help is just a flag in the result, and listen_text and server_usage_text only
 * build strings.
 */
#include "server/server_options.h"

#include <charconv>

#include "server/client_address.h"

namespace plim::server {
namespace {

// The whole text must be one number from low to high, both included: "", "80x", "+80" and a number
// too large for a long give nothing.
std::optional<long> whole_number(const std::string& text, long low, long high) {
    long value = 0;
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (problem != std::errc{} || end != text.data() + text.size() || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::string server_usage_text() {
    return "Usage: plim-server --listen HOST:PORT --site DIR --database URL [--max-per-minute N]\n"
           "                   [--trusted-proxy ADDRESS]... [--data-dir DIR] [--today YYYY-MM-DD]\n"
           "The score server of the day's boards: it replays every game it is sent.\n"
           "  --listen HOST:PORT    the address to listen on (port 0: any free port), an IPv6\n"
           "                        one in brackets: [::1]:8080, [::]:8080\n"
           "  --site DIR            the site to serve (what `make web` puts in build-web/site)\n"
           "  --database URL        sqlite:PATH or postgresql://USER@HOST/NAME\n"
           "  --max-per-minute N    games one address may send a minute (default 10, 0: any)\n"
           "  --trusted-proxy ADDRESS  a reverse proxy in front, whose X-Forwarded-For names\n"
           "                        the client (may be given more than once)\n"
           "  --data-dir DIR        where the game's pictures are (found as plim finds them)\n"
           "  --today YYYY-MM-DD    for tests: the day taken as today, whose boards are open\n"
           "                        with the day before and after (default: the UTC date)\n";
}

// A colon in the host is the sign of an IPv6 address, as parse_server_options stores it without
// the brackets that are put back here.
std::string listen_text(const std::string& host, int port) {
    const bool six = host.find(':') != std::string::npos;
    return (six ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

std::variant<ServerOptions, ServerUsageError> parse_server_options(
    const std::vector<std::string>& arguments) {
    ServerOptions options;
    // Port 0 is a valid choice, so the port cannot show whether --listen was given.
    bool listen = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        // Tested before a value is looked for, as help takes none; it ends the reading at once, so
        // the required options may be missing.
        if (name == "--help" || name == "-h") {
            options.help = true;
            return options;
        }
        if (i + 1 >= arguments.size()) {
            return ServerUsageError{"unknown option or missing value: " + name};
        }
        // The next argument is the value whatever it looks like: in "--site --help" the site is
        // "--help".
        const std::string& value = arguments[++i];
        if (name == "--listen") {
            // The last colon parts host from port, as an IPv6 host has colons of its own:
            // "[::1]:8080" gives "[::1]" and "8080".
            const auto colon = value.rfind(':');
            const auto port = colon == std::string::npos
                                  ? std::nullopt
                                  : whole_number(value.substr(colon + 1), 0, 65535);
            if (!port || colon == 0) {
                return ServerUsageError{"--listen takes HOST:PORT, not '" + value + "'"};
            }
            options.host = value.substr(0, colon);
            // Brackets must come as a pair, and a host with a colon needs them: a bare "::1"
            // splits into ":" and "1", and is refused here.
            if (options.host.starts_with('[') != options.host.ends_with(']') ||
                (options.host.find(':') != std::string::npos && !options.host.starts_with('['))) {
                return ServerUsageError{"--listen takes HOST:PORT, not '" + value + "'"};
            }
            if (options.host.starts_with('[')) {
                options.host = options.host.substr(1, options.host.size() - 2);
            }
            options.port = static_cast<int>(*port);
            listen = true;
        } else if (name == "--site") {
            options.site = value;
        } else if (name == "--database") {
            options.database = value;
        } else if (name == "--max-per-minute") {
            const auto limit = whole_number(value, 0, 1'000'000);
            if (!limit) {
                return ServerUsageError{"--max-per-minute takes a whole number, 0 or more"};
            }
            options.max_per_minute = static_cast<std::size_t>(*limit);
        } else if (name == "--trusted-proxy") {
            const auto address = canonical_address(value);
            if (!address) {
                return ServerUsageError{"--trusted-proxy takes an IP address, not '" + value + "'"};
            }
            options.trusted_proxies.push_back(*address);
        } else if (name == "--data-dir") {
            options.data_dir = value;
        } else if (name == "--today") {
            options.today = hosts::parse_date(value);
            if (!options.today) {
                return ServerUsageError{"--today takes a date YYYY-MM-DD, not '" + value + "'"};
            }
        } else {
            return ServerUsageError{"unknown option: " + name};
        }
    }
    // An empty value counts as missing.
    if (!listen || options.site.empty() || options.database.empty()) {
        return ServerUsageError{"--listen, --site and --database are needed"};
    }
    return options;
}

}  // namespace plim::server
