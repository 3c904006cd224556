#pragma once
// One client's connection: its requests read one after another from one buffer, so that
// pipelined ones are answered in order; each bounded whole (its headers in size and time, its
// body in size and time), each answer written headers and body in one write, and one line of
// the request log for each.

#include <boost/asio/ip/tcp.hpp>
#include <ostream>

#include "server/body_budget.h"
#include "server/http_routes.h"

namespace plim::server {

// Request line and headers together, and any one line of them.
inline constexpr std::size_t kLargestHeaders = 16 * 1024;
inline constexpr std::size_t kLongestHeaderLine = 8 * 1024;

// What a request takes of the budget at least, besides its body.
inline constexpr std::size_t kRequestShare = 4 * 1024;

// Serves the connection until it ends, on the socket's executor (a strand of its own).
void serve_connection(boost::asio::ip::tcp::socket socket, Routes& routes, BodyBudget& bodies,
                      std::ostream& log);

}  // namespace plim::server
