#pragma once
// The names the game gives its phases when it reports entering each.

#include <string_view>

namespace plim::game {

inline constexpr std::string_view kOpeningPhase = "opening";
inline constexpr std::string_view kPlayPhase = "play";
inline constexpr std::string_view kGameOverPhase = "gameover";
inline constexpr std::string_view kFinalWaitPhase = "wait";  // for a key, before the end

}  // namespace plim::game
