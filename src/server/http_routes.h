#pragma once
// What the server answers a whole request with: the site's files, the API's answers and the
// refusals of what the API is never given (a form, an encoded body). The work runs on worker
// pools, never on a thread that serves the connections: the replays of the games sent on one
// worker a core, in the order they came, the site's files and the boards on a few others.

#include <boost/beast/http.hpp>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "server/api.h"
#include "server/site_files.h"
#include "server/worker_pool.h"

namespace plim::server {

using HttpRequest = boost::beast::http::request<boost::beast::http::string_body>;
using HttpAnswer = boost::beast::http::response<boost::beast::http::string_body>;

struct Answered {
    HttpAnswer answer;
    std::chrono::nanoseconds replay_time{};  // of a game sent
};

// {"error": message}, never cached.
HttpAnswer error_answer(int status, std::string_view message);

class Routes {
  public:
    // `trusted_proxies`: canonical addresses (client_address).
    Routes(const Api& api, const SiteFiles& site, std::vector<std::string> trusted_proxies);

    // Calls `done` once, on a worker's thread or on this one. `peer`: the connection's address.
    void answer(HttpRequest request, const std::string& peer, std::function<void(Answered)> done);
    // Whose request it is, as the limits count it (counted_address of client_address).
    std::string counted_client(const HttpRequest::header_type& head, const std::string& peer) const;

  private:
    const Api& api_;
    const SiteFiles& site_;
    const std::vector<std::string> trusted_proxies_;
    WorkerPool reads_;
    WorkerPool replays_;
};

}  // namespace plim::server
