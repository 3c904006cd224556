/*
 * Gathers characters in line_ until a newline; an unfinished line waits there for later writes,
 * whether of one character or many.
 */
#include "hosts/web/line_stream.h"

namespace plim::web {

LineStream::Buffer::int_type LineStream::overflow(Buffer::int_type ch) {
    if (Buffer::traits_type::eq_int_type(ch, Buffer::traits_type::eof())) {
        // Nothing to write: a value other than eof reports success.
        return Buffer::traits_type::not_eof(ch);
    }
    const char written = Buffer::traits_type::to_char_type(ch);
    xsputn(&written, 1);
    return ch;
}

std::streamsize LineStream::xsputn(const char* text, std::streamsize count) {
    for (std::streamsize i = 0; i < count; ++i) {
        if (text[i] == '\n') {
            sink_(line_);
            line_.clear();
        } else {
            line_ += text[i];
        }
    }
    return count;
}

}  // namespace plim::web
