/*
 * Trims the spaces around a text, then decodes it one UTF-8 character at a time and tests each
 * against the allowed set, giving up at the first that is malformed, not allowed or past the
 * limit. The limit counts characters, not bytes, and spaces inside the name stay.
 */
#include "server/player_name.h"

#include <locale.h>
#include <wctype.h>
#include <clocale>
#include <cwctype>

namespace plim::server {
namespace {

// Decodes the UTF-8 character at `at` and moves past it; nothing for a malformed, overlong or
// surrogate sequence.
std::optional<char32_t> next_character(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    int length = 0;
    char32_t value = 0;
    if (lead < 0x80) {
        length = 1;
        value = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
    } else {
        return std::nullopt;
    }
    // Checked before the loop reads on, so a sequence cut off by the end of the text is refused.
    if (at + static_cast<std::size_t>(length) > text.size()) {
        return std::nullopt;
    }
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]);
        if ((next & 0xC0) != 0x80) {
            return std::nullopt;
        }
        // Each following byte adds six bits: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
        value = (value << 6) | (next & 0x3F);
    }
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Indexed by length: C0 80 decodes to 0, below the 0x80 that two bytes must reach, so it is
    // refused as overlong.
    if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return std::nullopt;
    }
    at += static_cast<std::size_t>(length);
    return value;
}

// The C library's classes of characters under UTF-8, which know the letters and digits of
// every script; made once.
locale_t utf8_classes() {
    static const locale_t classes = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    return classes;
}

bool allowed(char32_t c) {
    if (c == ' ' || c == '-' || c == '_' || c == '.') {
        return true;
    }
    if (c < 0x80) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    }
    const locale_t classes = utf8_classes();
    // Without the locale every character beyond ASCII is refused.
    return classes != locale_t{} && iswalnum_l(static_cast<wint_t>(c), classes);
}

}  // namespace

std::optional<std::string> player_name(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    // Empty or all spaces: no name.
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view trimmed = text.substr(first, text.find_last_not_of(' ') - first + 1);
    std::size_t characters = 0;
    for (std::size_t at = 0; at < trimmed.size();) {
        const auto c = next_character(trimmed, at);
        if (!c || !allowed(*c) || ++characters > kLongestName) {
            return std::nullopt;
        }
    }
    return std::string(trimmed);
}

}  // namespace plim::server
