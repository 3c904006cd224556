#pragma once
// Reading UTF-8 text one character at a time.

#include <cstddef>
#include <optional>
#include <string_view>

namespace plim::hosts {

// The character at `at`, moving `at` past it; nothing (and `at` unmoved) for a malformed or
// overlong sequence, a surrogate or a value past U+10FFFF.
std::optional<char32_t> next_character(std::string_view text, std::size_t& at);

}  // namespace plim::hosts
