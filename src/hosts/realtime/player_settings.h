#pragma once
// The player's settings that a real-time host keeps from one run to the next: the sound on or
// off, its loudness and how the picture is scaled. Kept as plain text, one `key=value` a line
// ("sound=on", "volume=25", "scale=fit"), in any order; a key that this build does not know is
// passed over, a missing one keeps its default.

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "hosts/picture/picture_layout.h"
#include "hosts/sound/sound_settings.h"

namespace plim::realtime {

struct PlayerSettings {
    bool sound_on = true;
    int volume_percent = sound::kDefaultVolumePercent;  // 0 to 100
    picture::ScaleMode scale = picture::ScaleMode::Fit;
    friend bool operator==(const PlayerSettings&, const PlayerSettings&) = default;
};

// Why a settings text cannot be read, in one line: "line 2: volume takes a whole number 0 to
// 100, not 'loud'".
struct SettingsDamage {
    std::string reason;
};

// The settings as text, every key on a line of its own.
std::string settings_text(const PlayerSettings& settings);
std::variant<PlayerSettings, SettingsDamage> parse_settings(std::string_view text);

// The values as the text and the command line write them: a loudness of 0 to 100, and the
// scale's name ("fit", "whole").
std::optional<int> parse_volume(std::string_view text);
std::string_view scale_name(picture::ScaleMode scale);
std::optional<picture::ScaleMode> parse_scale(std::string_view text);

}  // namespace plim::realtime
