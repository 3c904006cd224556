#pragma once
// How the speaker's sound is made: how loud, and whether it rolls off like a small speaker.

#include <algorithm>

namespace plim::sound {

// How loud the speaker plays unless the player chooses (the window's --volume): a quarter of full
// scale. The page plays at this loudness.
inline constexpr int kDefaultVolumePercent = 25;

// The square's height, of full scale, at a loudness of `volume_percent` (0 to 100, held there).
constexpr float level_at(int volume_percent) {
    return static_cast<float>(std::clamp(volume_percent, 0, 100)) / 100;
}

struct SoundSettings {
    float level = level_at(kDefaultVolumePercent);  // the square's height
    bool low_pass = true;                           // roll off the highs like a small speaker
};

}  // namespace plim::sound
