/*
 * Checks a name in a single pass: the spaces at both ends are cut, then each character is decoded,
 * counted and classified in turn. The first character that breaks a rule ends the pass with a
 * refusal worded for the player.
 */
#include "hosts/common/player_name.h"

#include <cstdio>

#include "hosts/common/name_characters.h"
#include "hosts/common/utf8.h"

namespace plim::hosts {
namespace {

constexpr char32_t kRightQuote = U'\u2019';  // the typographer's apostrophe

// Words the rule that sign_of_names enforces for the signs; change the two together.
std::string what_is_allowed() {
    return "letters of any script with their marks, digits, spaces, apostrophes and - . _";
}

bool sign_of_names(char32_t c) {
    return c == ' ' || c == '\'' || c == kRightQuote || c == '-' || c == '.' || c == '_';
}

// A character as a message names it: itself where it is printable ASCII, else its number.
std::string named(char32_t c) {
    // A control character would not show in a message, so a tab is named U+0009.
    if (c > ' ' && c < 0x7F) {
        return std::string("'") + static_cast<char>(c) + "'";
    }
    char number[16];
    std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(c));
    return number;
}

}  // namespace

std::variant<std::string, NameRefusal> player_name(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return NameRefusal{"give a name of 1 to " + std::to_string(kLongestName) +
                           " characters: " + what_is_allowed()};
    }
    const std::string_view trimmed = text.substr(first, text.find_last_not_of(' ') - first + 1);
    // Counts decoded characters, not bytes, and marks count too: "e" followed by U+0301 makes two.
    std::size_t characters = 0;
    // Starting from Other refuses a mark that opens the name, as there is no letter for it to
    // join.
    NameClass before = NameClass::Other;
    for (std::size_t at = 0; at < trimmed.size();) {
        const auto c = next_character(trimmed, at);
        if (!c) {
            return NameRefusal{"the name is not UTF-8 text"};
        }
        if (++characters > kLongestName) {
            return NameRefusal{"a name is at most " + std::to_string(kLongestName) + " characters"};
        }
        const NameClass kind = name_class(*c);
        if (kind == NameClass::Mark && before != NameClass::Letter && before != NameClass::Mark) {
            return NameRefusal{"a mark such as " + named(*c) + " goes with the letter before it"};
        }
        if (kind == NameClass::Other && !sign_of_names(*c)) {
            return NameRefusal{"a name holds " + what_is_allowed() + ", not " + named(*c)};
        }
        // A mark becomes `before` in its turn, so several may stack on one letter.
        before = kind;
    }
    return std::string(trimmed);
}

}  // namespace plim::hosts
