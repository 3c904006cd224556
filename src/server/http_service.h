#pragma once
// The HTTP side of the server: the API and the site's files on one listening socket, with limits
// on the workers (and so the connections served at once), the time a read or a write may take,
// the size of the headers and of the body.

#include <memory>
#include <string>

#include "server/api.h"
#include "server/site_files.h"

namespace httplib {
class Server;
}

namespace plim::server {

// Connections served at once; more wait for a worker. The replays among them take turns on the
// cores (Api).
inline constexpr std::size_t kWorkers = 64;

class HttpService {
  public:
    HttpService(const Api& api, const SiteFiles& site);
    ~HttpService();
    HttpService(const HttpService&) = delete;
    HttpService& operator=(const HttpService&) = delete;

    // The port it listens on (the one given, or a free one for 0), or -1 when it cannot bind.
    int bind(const std::string& host, int port);
    // Serves until stop(); false when it could not.
    bool run();
    // From any thread.
    void stop();

  private:
    std::unique_ptr<httplib::Server> server_;
};

}  // namespace plim::server
