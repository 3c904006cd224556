#pragma once
// The name a game is sent under: 1 to 16 characters once the spaces around it are trimmed,
// each a letter of any script, a digit, a space, '-', '_' or '.'.

#include <optional>
#include <string>
#include <string_view>

namespace plim::server {

inline constexpr std::size_t kLongestName = 16;

// The trimmed name, or nothing when the text (UTF-8) is not a name.
std::optional<std::string> player_name(std::string_view text);

}  // namespace plim::server
