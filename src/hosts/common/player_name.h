#pragma once
// The name a game goes to a day's board under, one rule for the score server and the page: 1 to
// 16 characters once the spaces around it are trimmed, each a letter of any script (a mark that
// combines with it may follow it), a digit, a space, an apostrophe (' or ’), '-', '.' or '_'.

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

namespace plim::hosts {

inline constexpr std::size_t kLongestName = 16;

// Why a text is not a name, in words the player reads after "The board did not take the game: ".
struct NameRefusal {
    std::string reason;
    friend bool operator==(const NameRefusal&, const NameRefusal&) = default;
};

// The trimmed name, or why the text (UTF-8) is not one.
std::variant<std::string, NameRefusal> player_name(std::string_view text);

}  // namespace plim::hosts
