#pragma once
// The keys that a real-time host takes for itself, by the names the keyboard gives them.

#include <string_view>

#include "platform/keyboard.h"

namespace plim::realtime {

inline constexpr std::string_view kPauseKey = "escape";
inline constexpr std::string_view kSoundKey = "m";
inline constexpr std::string_view kQuitKey = "q";
inline constexpr std::string_view kPlayAgainKey = "enter";
// The key that a tap stands for where the program waits for one, as a finger has no keys.
inline constexpr std::string_view kTapKey = "enter";

inline bool is_key(const platform::Key& key, std::string_view name) {
    return key.kind == platform::KeyKind::Ordinary && key.name == name;
}

}  // namespace plim::realtime
