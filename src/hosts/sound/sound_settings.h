#pragma once
// How the speaker's sound is made: how loud, and whether it rolls off like a small speaker.

namespace plim::sound {

// How loud the speaker plays unless the player chooses (the window's --volume): a quarter of full
// scale. The page plays at this loudness.
inline constexpr int kDefaultVolumePercent = 25;

struct SoundSettings {
    float level = static_cast<float>(kDefaultVolumePercent) / 100;  // the square's height
    bool low_pass = true;  // roll off the highs like a small speaker
};

}  // namespace plim::sound
