/*
 * Turns the player's settings into key=value text and back, with one strict parser for each kind
 * of value. Reading goes line by line: each line is trimmed, split at its first equals sign and
 * checked for a repeated key, then its value is stored in settings that began as the defaults. The
 * first damage ends the reading, and the caller gets a reason with the line number in place of the
 * settings read so far.
 */
#include "hosts/realtime/player_settings.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace plim::realtime {
namespace {

// The carriage return is here so that lines ending in CR LF read the same as plain ones.
constexpr std::string_view kBlanks = " \t\r";

std::string_view trimmed(std::string_view text) {
    // For blank or empty text the search gives npos, so the minimum removes everything; below,
    // npos + 1 wraps to 0 and nothing more is removed.
    text.remove_prefix(std::min(text.find_first_not_of(kBlanks), text.size()));
    text.remove_suffix(text.size() - (text.find_last_not_of(kBlanks) + 1));
    return text;
}

std::optional<bool> parse_on_off(std::string_view text) {
    if (text == "on") {
        return true;
    }
    if (text == "off") {
        return false;
    }
    return std::nullopt;
}

// Sets the key's value in `settings`; gives why it cannot when the value is not one of the key's.
std::optional<std::string> take(std::string_view key, std::string_view value,
                                PlayerSettings& settings) {
    const auto wrong = [&](std::string_view takes) {
        return std::string(key) + " takes " + std::string(takes) + ", not '" + std::string(value) +
               "'";
    };
    if (key == "sound") {
        const auto on = parse_on_off(value);
        if (!on) {
            return wrong("on or off");
        }
        settings.sound_on = *on;
    } else if (key == "volume") {
        const auto volume = parse_volume(value);
        if (!volume) {
            return wrong("a whole number 0 to 100");
        }
        settings.volume_percent = *volume;
    } else if (key == "scale") {
        const auto scale = parse_scale(value);
        if (!scale) {
            return wrong("fit or whole");
        }
        settings.scale = *scale;
    }
    return std::nullopt;  // a key of a later build: passed over
}

}  // namespace

// Writes the volume unchecked: outside 0 to 100, parse_settings would refuse the text.
std::string settings_text(const PlayerSettings& settings) {
    return "sound=" + std::string(settings.sound_on ? "on" : "off") +
           "\nvolume=" + std::to_string(settings.volume_percent) +
           "\nscale=" + std::string(scale_name(settings.scale)) + "\n";
}

std::variant<PlayerSettings, SettingsDamage> parse_settings(std::string_view text) {
    PlayerSettings settings;
    std::vector<std::string_view> seen;  // views into `text`
    int line_number = 0;
    while (!text.empty()) {
        ++line_number;
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = trimmed(text.substr(0, end));
        // A last line without a newline has `end` at the text's size, where end + 1 would go past
        // it.
        text.remove_prefix(std::min(end + 1, text.size()));
        if (line.empty()) {
            continue;
        }
        const std::string where = "line " + std::to_string(line_number);
        const auto damaged = [&](const std::string& why) {
            return SettingsDamage{where + ": " + why};
        };
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            return SettingsDamage{where + " is not key=value"};
        }
        const std::string_view key = trimmed(line.substr(0, equals));
        if (std::find(seen.begin(), seen.end(), key) != seen.end()) {
            return damaged(std::string(key) + " is given twice");
        }
        // Keys that take() passes over are remembered too, so giving one twice is also damage.
        seen.push_back(key);
        if (const auto why = take(key, trimmed(line.substr(equals + 1)), settings)) {
            return damaged(*why);
        }
    }
    return settings;
}

std::optional<int> parse_volume(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "25x" stops early at the x, "+5" does not parse, and a
    // number too big for int sets the error.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value < 0 ||
        value > 100) {
        return std::nullopt;
    }
    return value;
}

std::string_view scale_name(picture::ScaleMode scale) {
    return scale == picture::ScaleMode::Fit ? "fit" : "whole";
}

std::optional<picture::ScaleMode> parse_scale(std::string_view text) {
    // Compares with scale_name, so reading and writing share one spelling; a new mode must be
    // added to this list and to scale_name.
    for (const auto scale : {picture::ScaleMode::Fit, picture::ScaleMode::Whole}) {
        if (text == scale_name(scale)) {
            return scale;
        }
    }
    return std::nullopt;
}

}  // namespace plim::realtime
