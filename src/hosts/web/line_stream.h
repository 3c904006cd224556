#pragma once
// An output stream that hands each whole line written to it, without its line end, to a
// function as soon as the line is complete: the trace goes to the page line by line, in order.

#include <functional>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace plim::web {

class LineStream final : private std::streambuf, public std::ostream {
  public:
    using Sink = std::function<void(std::string_view line)>;
    explicit LineStream(Sink sink) : std::ostream(this), sink_(std::move(sink)) {}

  private:
    using Buffer = std::streambuf;
    Buffer::int_type overflow(Buffer::int_type ch) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;

    Sink sink_;
    std::string line_;
};

}  // namespace plim::web
