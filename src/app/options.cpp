/*
 * Reads the command line from left to right into one Options value, stopping at the first
 * UsageError. Each option checks its own value as it is met, while rules that join several options
 * wait until the loop is over, so the order of the words does not matter to them. The number, shot
 * and date helpers report a refusal as an empty or false result, and their caller words the
 * message. The help text takes several of its figures from constants and defaults in code instead
 * of repeating them.
 */
#include "app/options.h"

#include <charconv>
#include <filesystem>
#include <limits>
#include <string_view>

#include "hosts/common/script.h"
#include "hosts/common/time_text.h"
#include "hosts/realtime/player_settings.h"
#include "services/runtime.h"

namespace plim::app {
namespace {

// The simulated player's seed unless --autoplay-seed gives one.
constexpr std::uint64_t kDefaultAutoplaySeed = 1;

// Both bounds are inclusive. An empty text, or a number too large for 64 bits, comes back from
// from_chars as an error and so gives nothing.
std::optional<std::int64_t> parse_number(const std::string& text, std::int64_t low,
                                         std::int64_t high) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end must be the end of the text: "12x" parses as 12 but stops at the x, so it is
    // refused. from_chars skips no spaces and takes no plus sign, so " 5" and "+5" are refused as
    // well.
    if (error != std::errc{} || end != text.data() + text.size() || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

// The split is at the first equals sign, so a file name may hold more of them: "1.5=a=b.png" asks
// for the file a=b.png at 1.5 seconds.
std::optional<headless::ShotRequest> parse_shot(const std::string& text) {
    const auto equals = text.find('=');
    if (equals == std::string::npos || equals + 1 == text.size()) {
        return std::nullopt;
    }
    const std::string when = text.substr(0, equals);
    // The time starts out empty, and for "end" it stays so; that is how a shot at the end is told
    // from one at a given moment.
    headless::ShotRequest shot{std::nullopt, text.substr(equals + 1)};
    if (when != "end") {
        platform::Nanoseconds at = 0;
        if (!hosts::parse_seconds(when, at)) {
            return std::nullopt;
        }
        shot.at = at;
    }
    return shot;
}

// A replay file among the options: a word that is no option, a path ending in .plim or any file
// there is.
bool is_replay_argument(const std::string& argument) {
    // A word with a leading dash is never a replay, even if a file of that name exists, so a
    // mistyped option is reported as unknown. Such a file can still be named through --watch.
    if (argument.empty() || argument[0] == '-') {
        return false;
    }
    // With an error code, a path that cannot be examined counts as no file instead of throwing.
    std::error_code error;
    // The ending alone is enough, without a look at the disk, so a .plim file that does not exist
    // is not reported here as an unknown option.
    return argument.ends_with(".plim") || std::filesystem::is_regular_file(argument, error);
}

// A word written as a date, YYYY-MM-DD, whether or not the calendar has that day.
bool written_as_date(std::string_view word) {
    // The length is settled first, which makes positions 4 and 7 meaningful: "2023-02-30" passes
    // although February has no such day, while "2023-2-30" has nine characters and does not.
    if (word.size() != 10) {
        return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        const bool dash = i == 4 || i == 7;
        // The conditional operator binds more loosely than the ||, so both digit comparisons
        // belong to its second arm: positions 4 and 7 are tested for a dash alone, the other eight
        // for a digit.
        if (dash ? word[i] != '-' : word[i] < '0' || word[i] > '9') {
            return false;
        }
    }
    return true;
}

}  // namespace

std::variant<Options, UsageError> parse_options(const std::vector<std::string>& arguments) {
    Options options;
    // The switch and its seed are kept out of the options until the loop is over. --autoplay-seed
    // may thus stand before or after --autoplay, and a seed on its own starts no simulated player.
    bool autoplay = false;
    std::uint64_t autoplay_seed = kDefaultAutoplaySeed;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // This refers to the element, not to the index, so it still names the option in messages
        // after value() has moved i on.
        const std::string& option = arguments[i];
        // Takes the next word as it stands, even one that begins with a dash, and moves i so that
        // the loop does not read it again as an option. At the end of the line it gives nothing
        // and leaves i alone.
        const auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= arguments.size()) {
                return std::nullopt;
            }
            return arguments[++i];
        };
        const auto missing = [&] { return UsageError{option + " needs a value"}; };
        if (option == "--help" || option == "-h") {
            options.help = true;
        } else if (option == "--version" || option == "-V") {
            options.version = true;
        } else if (option == "--headless") {
            options.headless = true;
        } else if (option == "--clock") {
            const auto text = value();
            if (!text) {
                return missing();
            }
            const auto clock = hosts::parse_clock(*text);
            if (!clock) {
                return UsageError{"--clock takes HH:MM:SS.hh, not '" + *text + "'"};
            }
            options.run.clock_hundredths = *clock;
        } else if (option == "--script" || option == "--trace" || option == "--record" ||
                   option == "--data-dir") {
            const auto text = value();
            if (!text) {
                return missing();
            }
            // The four members have the same type, so the conditional yields a reference to one of
            // them and the assignment below lands in options. A repeated option replaces the
            // earlier path.
            auto& path = option == "--script"   ? options.script
                         : option == "--trace"  ? options.trace
                         : option == "--record" ? options.record
                                                : options.data_dir;
            path = *text;
        } else if (option == "--shot") {
            const auto text = value();
            if (!text) {
                return missing();
            }
            const auto shot = parse_shot(*text);
            if (!shot) {
                return UsageError{"--shot takes T=FILE.png or end=FILE.png, not '" + *text + "'"};
            }
            // Shots add up, in the order given, where most other options keep just the last value.
            options.shots.push_back(*shot);
        } else if (option == "--autoplay") {
            autoplay = true;
        } else if (option == "--autoplay-seed") {
            const auto text = value();
            if (!text) {
                return missing();
            }
            // parse_number works in signed 64 bits, which sets the upper bound; the lower bound of
            // 0 is what lets the cast below keep the value unchanged.
            const auto seed = parse_number(*text, 0, std::numeric_limits<std::int64_t>::max());
            if (!seed) {
                return UsageError{"--autoplay-seed takes a whole number, not '" + *text + "'"};
            }
            autoplay_seed = static_cast<std::uint64_t>(*seed);
        } else if (option == "--speed") {
            const auto text = value();
            if (!text) {
                return missing();
            }
            const auto speed = parse_number(*text, hosts::kSlowestSpeed, hosts::kFastestSpeed);
            if (!speed) {
                return UsageError{"--speed takes a whole number of requests a second, " +
                                  std::to_string(hosts::kSlowestSpeed) + " to " +
                                  std::to_string(hosts::kFastestSpeed) + ", not '" + *text + "'"};
            }
            options.run.requests_per_second = *speed;
        } else if (option == "--daily") {
            // The date is optional: the next word is taken only when it is one.
            options.run.daily = hosts::DailyRequest{};
            // With no date after it, the request keeps an empty date, which plan_run later fills
            // with today's.
            if (i + 1 < arguments.size()) {
                if (const auto date = hosts::parse_date(arguments[i + 1])) {
                    options.run.daily->date = date;
                    // Steps over the date, which would otherwise come round as an unknown option.
                    ++i;
                } else if (written_as_date(arguments[i + 1])) {
                    // Any other word is left for the loop, so in "--daily --once" the second word
                    // is read as an option. A word shaped like a date was surely meant as one, and
                    // gets this message instead of being called an unknown option.
                    return UsageError{
                        "--daily takes a day of the calendar, YYYY-MM-DD; there is no " +
                        arguments[i + 1]};
                }
            }
        } else if (option == "--scale") {
            const auto text = value();
            if (!text) {
                return missing();
            }
            // The words are tried first; an empty result means that the text has still to be read
            // as a number.
            options.scale = realtime::parse_scale(*text);
            // Clears the factor of an earlier --scale, so that "--scale 3 --scale fit" does not
            // leave a window three times the size behind.
            options.window_scale.reset();
            if (!options.scale) {
                const auto factor = parse_number(*text, 1, 16);
                if (!factor) {
                    return UsageError{
                        "--scale takes a whole number 1 to 16, 'fit' or 'whole', not '" + *text +
                        "'"};
                }
                // A number sets two things: "--scale 2" means whole pixels and a window of 1280 x
                // 960. The cast is within range, as the factor is at most 16.
                options.scale = picture::ScaleMode::Whole;
                options.window_scale = static_cast<int>(*factor);
            }
        } else if (option == "--fullscreen") {
            options.fullscreen = true;
        } else if (option == "--volume") {
            const auto text = value();
            if (!text) {
                return missing();
            }
            options.volume_percent = realtime::parse_volume(*text);
            if (!options.volume_percent) {
                return UsageError{"--volume takes a whole number 0 to 100, not '" + *text + "'"};
            }
        } else if (option == "--nosound") {
            options.sound = false;
        } else if (option == "--once") {
            options.once = true;
        } else if (option == "--no-auto-pause") {
            options.auto_pause = false;
        } else if (option == "--scores") {
            options.scores = true;
        } else if (option == "--watch") {
            const auto text = value();
            if (!text) {
                return missing();
            }
            // Kept as text, since "best" or a rank is turned into a path only later, by
            // replay_to_watch.
            options.watch = *text;
        } else if (is_replay_argument(option) && !options.watch) {
            // This test stands after the named options and takes a bare word only while no replay
            // has been named; otherwise the next branch refuses it. That branch can read
            // options.watch because the failed test here proves it is set.
            options.watch = option;
        } else if (is_replay_argument(option)) {
            return UsageError{"one replay is watched at a time, not '" + *options.watch +
                              "' and '" + option + "'"};
        } else {
            return UsageError{"unknown option '" + option + "'"};
        }
    }
    // Both would need the one script path, which main fills from the replay to watch.
    if (options.watch && options.script) {
        return UsageError{"a replay to watch is played as a script; leave out --script"};
    }
    // Checked once the whole line is read, as the request is complete only then. The words passed
    // in let the shared check speak of options by their command-line names.
    if (auto error = hosts::request_error(options.run, kCommandLineWords)) {
        return UsageError{*std::move(error)};
    }
    // Without --autoplay the seed stays empty in the request, which is how the run knows that
    // nobody simulated is playing.
    if (autoplay) {
        options.run.autoplay_seed = autoplay_seed;
    }
    // Waits for the end of the loop so that --headless may follow --shot.
    if (!options.shots.empty() && !options.headless) {
        return UsageError{"--shot needs --headless (the window takes no screenshots)"};
    }
    return options;
}

// Null is what getenv gives for an unset variable; it must be caught before parse_number, whose
// string parameter cannot be built from a null pointer.
std::variant<std::int64_t, UsageError> parse_wall_speed(const char* value) {
    if (!value || !*value) {
        return std::int64_t{1};
    }
    const auto speed = parse_number(value, hosts::kSlowestWallSpeed, hosts::kFastestWallSpeed);
    if (!speed) {
        return UsageError{std::string(kWallSpeedVariable) + " takes a whole number " +
                          std::to_string(hosts::kSlowestWallSpeed) + " to " +
                          std::to_string(hosts::kFastestWallSpeed) + ", not '" + value + "'"};
    }
    return *speed;
}

std::string usage_text() {
    // A default-constructed settings value supplies the volume printed below, so the help follows
    // a change of that default.
    const realtime::PlayerSettings kept;
    return "Usage: plim [OPTION]...\n"
           "  or:  plim [OPTION]... REPLAY.plim\n"
           "Zapt the Plim: touch the plims with the mouse pointer before they hide.\n"
           "\n"
           "Options:\n"
           "  --headless          run in virtual time without a window, as fast as possible\n"
           "  --clock HH:MM:SS.hh time of day at which the clock starts (headless: " +
           hosts::clock_text(kHeadlessClockHundredths) +
           ";\n"
           "                      in the window: the local time)\n"
           "  --daily [DATE]      the day's game of DATE (YYYY-MM-DD; default: today's local\n"
           "                      date): its start clock comes from the date, the same for\n"
           "                      everyone; the day's best is kept apart\n"
           "  --script FILE       play input from FILE, one event a line: 'T move X Y' or\n"
           "                      'T key NAME' (a recording; in the window, in real time)\n"
           "  --record FILE       write the input of the game to FILE as a script that plays it\n"
           "                      back exactly (with --headless --script FILE); one game: the\n"
           "                      program ends with it\n"
           "  --trace FILE        write the run's events as JSON Lines\n"
           "  --shot T=FILE.png   headless: write the screen at T seconds (or 'end') as a PNG;\n"
           "                      repeatable\n"
           "  --autoplay          a simulated player chases the plims (in the window: a demo)\n"
           "  --autoplay-seed N   the simulated player's own random seed (" +
           std::to_string(kDefaultAutoplaySeed) +
           ")\n"
           "  --speed N           emulated requests a second (" +
           std::to_string(services::kDefaultRequestsPerSecond) +
           ": a main-loop pass a millisecond)\n"
           "  --scale fit|whole|N 'fit': the picture as large as the window or the screen allows,\n"
           "                      sharp, smoothed between pixels (the default); 'whole': whole\n"
           "                      pixels only; N: whole pixels, the window N times 640 x 480\n"
           "  --fullscreen        start in full screen (Alt+Enter or F11 switches)\n"
           "  --volume 0-100      loudness of the speaker (" +
           std::to_string(kept.volume_percent) +
           ")\n"
           "  --nosound           no sound, and no audio device opened\n"
           "  --once              end when the game ends, without offering another\n"
           "  --no-auto-pause     play on while the window is minimised or loses the focus\n"
           "  --scores            list the ten best games kept, best first, and exit\n"
           "  --watch FILE|best|N watch a replay: a recording (FILE, or FILE alone as the\n"
           "                      argument), the best game kept or the N-th of the ten\n"
           "  --data-dir DIR      where the pictures GRID4.PCX and HAPPY.PCX are (see below)\n"
           "  -h, --help          show this help and exit\n"
           "  -V, --version       show the version and exit\n"
           "\n"
           "The window keeps the sound as M leaves it in $XDG_CONFIG_HOME/plim/settings\n"
           "(~/.config/plim/settings), with the volume and the scale; the options above win for\n"
           "one run and are not kept.\n";
}

}  // namespace plim::app
