/*
 * Serves one client's connection as a chain of asynchronous steps: read the headers, take a share
 * of the body budget, read the body, hand the request to the routes, write the answer. After that
 * it waits for the next request, or drains the socket and closes. Each step starts the next from
 * its completion handler, so one read or write is under way at a time, and one timer serves as the
 * deadline for whichever it is. A request refused on the way skips to the writing step, and its
 * connection is closed afterwards.
 */
#include "server/http_connection.h"

#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/string.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "server/request_target.h"

namespace plim::server {
namespace {

namespace net = boost::asio;
namespace http = boost::beast::http;
using boost::system::error_code;
using Clock = std::chrono::steady_clock;

// A request's headers are read within kHeaderTime of its first byte (of the connection's
// start for the first), its body within kBodyTime more; a connection is closed after
// kIdleTime without a request, an answer that cannot be written within kWriteTime.
constexpr auto kHeaderTime = std::chrono::seconds(10);
constexpr auto kBodyTime = std::chrono::seconds(30);
constexpr auto kIdleTime = std::chrono::seconds(5);
constexpr auto kWriteTime = std::chrono::seconds(60);
// After an answer that closes the connection, what the client still sends is read and dropped
// for a while, so that it reads the answer rather than a reset.
constexpr auto kDrainTime = std::chrono::seconds(5);
constexpr std::size_t kDrainLimit = 4 * 1024 * 1024;
constexpr std::size_t kReadSize = 16 * 1024;
// The buffer holds a request's headers whole, and a read beyond them.
constexpr std::size_t kBufferLimit = kLargestHeaders + 4 * kReadSize;
constexpr std::size_t kLoggedPath = 200;

// Each pending handler holds a shared pointer to the connection, which therefore lives until the
// last of them has run. It must be owned by a shared_ptr before start() is called, since arm()
// uses shared_from_this().
class Connection : public std::enable_shared_from_this<Connection> {
  public:
    Connection(net::ip::tcp::socket socket, Routes& routes, BodyBudget& bodies, std::ostream& log)
        : socket_(std::move(socket)),
          timer_(socket_.get_executor()),
          buffer_(kBufferLimit),
          routes_(routes),
          bodies_(bodies),
          log_(log) {}
    // Returns the share of a request that never came to send(), such as one whose client vanished
    // while its body was read. After send() the amount is 0 and this does nothing.
    ~Connection() { bodies_.give(taken_, taker_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void start() {
        error_code ignored;
        // Each answer is one write, sent at once.
        socket_.set_option(net::ip::tcp::no_delay(true), ignored);
        // Fails when the client has already gone; the peer is then empty text, and the first read
        // finds the broken connection.
        const auto peer = socket_.remote_endpoint(ignored);
        peer_ = ignored ? std::string() : peer.address().to_string();
        read_header();
    }

  private:
    // The deadline of what is read or written next: past it, the socket's operations are
    // cancelled and end with timed_out_ set.
    void arm(Clock::duration span) {
        timed_out_ = false;
        // Setting a new expiry cancels the wait before it, whose handler then runs with an error
        // and does nothing.
        timer_.expires_after(span);
        timer_.async_wait([self = shared_from_this()](error_code error) {
            // A wait that had already finished when arm() was called again can no longer be
            // cancelled, and its handler comes without an error. The expiry, by then moved ahead,
            // tells it that it is stale; without this test it would cancel the next operation.
            if (!error && self->timer_.expiry() <= Clock::now()) {
                self->timed_out_ = true;
                self->socket_.cancel();
            }
        });
    }

    void wait_for_request() {
        // A client may send its next request without waiting for the answer, and the read before
        // may have taken in some of it. Waiting on the socket then could time out with a whole
        // request already in the buffer.
        if (buffer_.size() > 0) {
            return read_header();
        }
        // Waiting for the first bytes apart from the headers lets an idle connection close without
        // an answer, and starts the header deadline only when a request has begun.
        arm(kIdleTime);
        socket_.async_read_some(buffer_.prepare(kReadSize),
                                [self = shared_from_this()](error_code error, std::size_t got) {
                                    if (error) {
                                        return self->end();
                                    }
                                    self->buffer_.commit(got);
                                    self->read_header();
                                });
    }

    void read_header() {
        // A parser reads one message only, so each request gets a new one; the buffer stays, with
        // any bytes of the next request.
        parser_.emplace();
        parser_->header_limit(kLargestHeaders);
        // A longer body is refused 413 as soon as its length is known.
        parser_->body_limit(kLargestRecording);
        // Logged as "-" until the head is read (assigned so: GCC 12 takes `= "-"` here, inlined,
        // for an overlapping copy and warns).
        method_.assign(1, '-');
        path_.assign(1, '-');
        arm(kHeaderTime);
        http::async_read_header(
            socket_, buffer_, *parser_,
            [self = shared_from_this()](error_code error, std::size_t) { self->on_header(error); });
    }

    void on_header(error_code error) {
        // Set once the headers are in, so the logged time leaves out the wait for them but
        // includes reading the body and writing the answer.
        started_ = Clock::now();
        if (error) {
            return refuse_unread(error, parser_->got_some());
        }
        const auto& head = parser_->get();
        method_ = std::string(head.method_string());
        path_ = std::string(target_path(head.target()).substr(0, kLoggedPath));
        if (head.target().size() > kLongestHeaderLine) {
            return refuse(414, "an address is at most 8 KiB");
        }
        for (const auto& field : head) {
            if (field.name_string().size() + field.value().size() > kLongestHeaderLine) {
                return refuse(400, "a header is at most 8 KiB");
            }
        }
        // The parser itself refuses Content-Length with Transfer-Encoding.
        if (head.count(http::field::transfer_encoding) > 0 && !parser_->chunked()) {
            return refuse(400, "a body is sent whole or in chunks");
        }
        // A body sent in chunks may grow to the largest.
        const std::size_t body =
            parser_->chunked() ? kLargestRecording
                               : static_cast<std::size_t>(parser_->content_length().value_or(0));
        // The fixed part is charged to a request without a body as well, so many small requests at
        // once also count against the address.
        const std::size_t share = kRequestShare + body;
        std::string taker = routes_.counted_client(head, peer_);
        switch (bodies_.take(share, taker)) {
            case BodyBudget::Taken::NoneLeft:
                return refuse(503, "the server is busy; try again in a moment");
            case BodyBudget::Taken::AddressFull:
                return refuse(429,
                              "too many requests on their way at once; wait for their answers");
            case BodyBudget::Taken::Yes:
                break;
        }
        // Recorded only after a Yes. The refusals above also pass through send(), which gives back
        // taken_, and that must still be 0 for them.
        taken_ = share;
        taker_ = std::move(taker);
        // Such a client holds its body back until told to go on. As the checks above come first, a
        // refused one learns it before sending the body.
        if (boost::beast::iequals(head[http::field::expect], "100-continue")) {
            // Kept in a member because the message must outlive the asynchronous write.
            going_on_.emplace(http::status::continue_, head.version());
            arm(kWriteTime);
            return http::async_write(socket_, *going_on_,
                                     [self = shared_from_this()](error_code error, std::size_t) {
                                         if (error) {
                                             return self->end();
                                         }
                                         self->read_body();
                                     });
        }
        read_body();
    }

    void read_body() {
        arm(kBodyTime);
        http::async_read(
            socket_, buffer_, *parser_,
            [self = shared_from_this()](error_code error, std::size_t) { self->on_body(error); });
    }

    void on_body(error_code error) {
        if (error) {
            return refuse_unread(error, true);
        }
        // No deadline while the answer is made: a replay may wait its turn.
        timer_.cancel();
        // Both facts are read before release() moves the message out of the parser.
        const bool keep_alive = parser_->keep_alive();
        const bool head = parser_->get().method() == http::verb::head;
        routes_.answer(parser_->release(), peer_,
                       [self = shared_from_this(), keep_alive, head](Answered answered) {
                           // Whichever thread the answer is made on, sending is posted to the
                           // socket's executor, where the connection's other steps run.
                           net::post(
                               self->socket_.get_executor(),
                               [self, keep_alive, head, answered = std::move(answered)]() mutable {
                                   self->send(std::move(answered), keep_alive, head);
                               });
                       });
    }

    // A request that could not be read whole: answered where it had begun, and the
    // connection closed.
    void refuse_unread(error_code error, bool begun) {
        // Looked at first, because a passed deadline shows up only as a cancelled operation, which
        // would otherwise fall through to a close without an answer.
        if (timed_out_) {
            return begun ? refuse(408, "the request took too long") : end();
        }
        if (error == http::error::header_limit || error == http::error::buffer_overflow) {
            return refuse(431, "a request's headers are at most 16 KiB");
        }
        if (error == http::error::body_limit) {
            return refuse(413, kTooLargeError);
        }
        if (error == http::error::partial_message) {
            return refuse(400, "the request ended early");
        }
        // What is left of the parser's own errors means a malformed request. The exception,
        // end_of_stream, is a client that closed between requests and expects no answer; network
        // errors belong to another category and just end the connection.
        if (error.category() == http::make_error_code(http::error::header_limit).category() &&
            error != http::error::end_of_stream) {
            return refuse(400, "the request cannot be read");
        }
        end();
    }

    void refuse(int status, std::string_view message) {
        // Closes after the answer, since an unread body may still be on its way and would be taken
        // for the next request.
        send({error_answer(status, message)}, false, false);
    }

    void send(Answered answered, bool keep_alive, bool head) {
        // The share goes back before the answer is written, so a slow reader does not hold it.
        // Zeroing the amount keeps the destructor from returning it twice.
        bodies_.give(taken_, taker_);
        taken_ = 0;
        answer_ = std::move(answered.answer);
        replay_time_ = answered.replay_time;
        answer_.keep_alive(keep_alive);
        // Taken before the body is cleared for HEAD, whose answer states the length that GET would
        // send. A 304 has no length set here.
        const auto length = answer_.body().size();
        if (answer_.result() != http::status::not_modified) {
            answer_.content_length(length);
        }
        if (head) {
            answer_.body().clear();
        }
        arm(kWriteTime);
        http::async_write(socket_, answer_,
                          [self = shared_from_this(), keep_alive](error_code error, std::size_t) {
                              // An answer whose write failed is logged as well.
                              self->log_answer();
                              if (error) {
                                  return self->end();
                              }
                              if (!keep_alive) {
                                  return self->drain();
                              }
                              self->wait_for_request();
                          });
    }

    // "plim-server: POST /api/games 201 104.2 ms (replay 98.7 ms)": no name, no address.
    void log_answer() {
        const auto milliseconds = [](auto span) {
            return std::chrono::duration<double, std::milli>(span).count();
        };
        char figures[96];
        std::snprintf(figures, sizeof figures, " %d %.1f ms", answer_.result_int(),
                      milliseconds(Clock::now() - started_));
        std::string line = "plim-server: " + method_ + " " + path_ + figures;
        if (replay_time_.count() > 0) {
            std::snprintf(figures, sizeof figures, " (replay %.1f ms)", milliseconds(replay_time_));
            line += figures;
        }
        line += '\n';
        log_ << line << std::flush;
    }

    void drain() {
        error_code ignored;
        // Closes the sending side only: the client sees the answer end, while what it still sends
        // can be read.
        socket_.shutdown(net::ip::tcp::socket::shutdown_send, ignored);
        drained_ = 0;
        scratch_.resize(kReadSize);
        // Armed once for the whole drain and not for each read, so a client that keeps trickling
        // bytes is still cut off after kDrainTime.
        arm(kDrainTime);
        drain_more();
    }

    void drain_more() {
        socket_.async_read_some(net::buffer(scratch_),
                                [self = shared_from_this()](error_code error, std::size_t got) {
                                    self->drained_ += got;
                                    if (error || self->drained_ > kDrainLimit) {
                                        return self->end();
                                    }
                                    self->drain_more();
                                });
    }

    void end() {
        error_code ignored;
        timer_.cancel();
        // No new operation is started after this, so once the handlers still queued have run, the
        // connection is destroyed.
        socket_.close(ignored);
    }

    net::ip::tcp::socket socket_;
    // Declared after socket_, whose executor it is built from.
    net::steady_timer timer_;
    bool timed_out_ = false;
    boost::beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    std::optional<http::response<http::empty_body>> going_on_;
    // A member, as the asynchronous write reads it until it completes.
    HttpAnswer answer_;
    std::chrono::nanoseconds replay_time_{};
    std::vector<char> scratch_;
    std::size_t drained_ = 0;
    Routes& routes_;
    BodyBudget& bodies_;
    std::size_t taken_ = 0;
    std::string taker_;  // the counted address that took it
    std::ostream& log_;
    std::string peer_;
    std::string method_;
    std::string path_;
    Clock::time_point started_;
};

}  // namespace

// Returns at once; the handlers keep the connection alive, so the routes, the budget and the log
// must outlive it.
void serve_connection(net::ip::tcp::socket socket, Routes& routes, BodyBudget& bodies,
                      std::ostream& log) {
    std::make_shared<Connection>(std::move(socket), routes, bodies, log)->start();
}

}  // namespace plim::server
