#pragma once
// The HTTP side of the server: the API and the site's files on one listening socket, served by
// a few threads that hold thousands of connections, idle or slow, at little cost each
// (http_connection), while the work runs on worker pools (http_routes).

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "server/api.h"
#include "server/site_files.h"

namespace plim::server {

class HttpService {
  public:
    // `trusted_proxies`: canonical addresses; `log`: one line for each request.
    HttpService(const Api& api, const SiteFiles& site, std::vector<std::string> trusted_proxies,
                std::ostream& log);
    ~HttpService();
    HttpService(const HttpService&) = delete;
    HttpService& operator=(const HttpService&) = delete;

    // The port it listens on (the one given, or a free one for 0), or -1 when it cannot bind.
    // `host`: a name or an address, an IPv6 one without brackets.
    int bind(const std::string& host, int port);
    // Serves until stop(); false when it could not.
    bool run();
    // From any thread.
    void stop();

  private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace plim::server
