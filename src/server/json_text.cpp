/*
 * Writes text as JSON strings that stay valid whatever bytes come in. json_string copies or
 * escapes ASCII one byte at a time and asks utf8_length about any byte from 0x80 up. The length it
 * gets back decides whether a whole sequence is copied or one byte is replaced.
 */
#include "server/json_text.h"

#include <array>
#include <cstdio>

namespace plim::server {
namespace {

// The length of the well-formed UTF-8 sequence at `at`, or 0.
std::size_t utf8_length(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    unsigned smallest = 0;
    unsigned value = 0;
    // 0xC0 and 0xC1 could begin only overlong forms, and 0x80 to 0xBF never begin a sequence.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        smallest = 0x80;
        value = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        smallest = 0x800;
        value = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        smallest = 0x10000;
        value = lead & 0x07u;
    } else {
        return 0;
    }
    if (at + length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        value = (value << 6) | (next & 0x3Fu);
    }
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    // E0 80 AF decodes to 0x2F, below 0x800, and is refused as overlong; ED A0 80 gives the
    // surrogate 0xD800; F4 90 80 80 gives 0x110000, past the last code point.
    return value < smallest || value > 0x10FFFF || surrogate ? 0 : length;
}

}  // namespace

std::string json_string(std::string_view text) {
    std::string out = "\"";
    for (std::size_t at = 0; at < text.size();) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (c >= 0x80) {
            const std::size_t length = utf8_length(text, at);
            out += length ? text.substr(at, length) : "\\ufffd";
            at += length ? length : 1;
            continue;
        }
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F || c == '<' || c == '>' || c == '&') {
            std::array<char, 8> escaped{};
            std::snprintf(escaped.data(), escaped.size(), "\\u%04x", c);
            out += escaped.data();
        } else {
            out += static_cast<char>(c);
        }
        ++at;
    }
    return out + "\"";
}

std::string json_error(std::string_view message) {
    return "{\"error\": " + json_string(message) + "}";
}

}  // namespace plim::server
