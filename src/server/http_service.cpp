#include "server/http_service.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/v6_only.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <chrono>
#include <thread>

#include "server/http_connection.h"
#include "server/http_routes.h"

namespace plim::server {
namespace {

namespace net = boost::asio;
using boost::system::error_code;
using net::ip::tcp;

// The threads that read and write the connections: they only parse and copy.
constexpr int kIoThreads = 2;
// The requests' bodies held at once, read or waiting for their answer.
constexpr std::size_t kBodiesAtOnce = 256 * 1024 * 1024;
// Of them, what one address may hold: sixteen recordings of the largest on their way at once.
constexpr std::size_t kBodiesOfOneAddress = 16 * 1024 * 1024;
// Out of file descriptors, accepting waits this long rather than trying again at once.
constexpr auto kAcceptPause = std::chrono::milliseconds(100);

bool out_of_descriptors(error_code error) {
    return error == net::error::no_descriptors || error == net::error::no_buffer_space ||
           error == net::error::no_memory ||
           error == boost::system::errc::too_many_files_open_in_system;
}

}  // namespace

struct HttpService::Parts {
    Parts(const Api& api, const SiteFiles& site, std::vector<std::string> trusted_proxies,
          std::ostream& log)
        : routes(api, site, std::move(trusted_proxies)), log(log) {}

    void accept() {
        acceptor.async_accept(net::make_strand(io), [this](error_code error, tcp::socket socket) {
            if (error == net::error::operation_aborted) {
                return;
            }
            if (!error) {
                serve_connection(std::move(socket), routes, bodies, log);
            } else if (out_of_descriptors(error)) {
                pause.expires_after(kAcceptPause);
                pause.async_wait([this](error_code waited) {
                    if (!waited) {
                        accept();
                    }
                });
                return;
            }
            accept();
        });
    }

    // Ended after the connections, which give back what they took.
    BodyBudget bodies{kBodiesAtOnce, kBodiesOfOneAddress};
    // Ended after the workers: the connections they still hold close on it.
    net::io_context io{kIoThreads};
    Routes routes;
    tcp::acceptor acceptor{io};
    net::steady_timer pause{io};
    std::ostream& log;
};

HttpService::HttpService(const Api& api, const SiteFiles& site,
                         std::vector<std::string> trusted_proxies, std::ostream& log)
    : parts_(std::make_unique<Parts>(api, site, std::move(trusted_proxies), log)) {}

HttpService::~HttpService() = default;

int HttpService::bind(const std::string& host, int port) {
    error_code error;
    tcp::resolver resolver(parts_->io);
    const auto found = resolver.resolve(
        host, std::to_string(port), tcp::resolver::passive | tcp::resolver::numeric_service, error);
    if (error) {
        return -1;
    }
    for (const auto& entry : found) {
        tcp::acceptor& acceptor = parts_->acceptor;
        const tcp::endpoint endpoint = entry.endpoint();
        acceptor.open(endpoint.protocol(), error);
        if (error) {
            continue;
        }
        acceptor.set_option(tcp::acceptor::reuse_address(true), error);
        if (endpoint.address().is_v6() && endpoint.address().is_unspecified()) {
            // [::] takes IPv4 clients too.
            acceptor.set_option(net::ip::v6_only(false), error);
        }
        acceptor.bind(endpoint, error);
        if (!error) {
            acceptor.listen(tcp::acceptor::max_listen_connections, error);
        }
        if (!error) {
            return acceptor.local_endpoint().port();
        }
        acceptor.close(error);
    }
    return -1;
}

bool HttpService::run() {
    if (!parts_->acceptor.is_open()) {
        return false;
    }
    parts_->accept();
    std::vector<std::thread> threads;
    for (int i = 1; i < kIoThreads; ++i) {
        threads.emplace_back([this] { parts_->io.run(); });
    }
    parts_->io.run();
    for (std::thread& thread : threads) {
        thread.join();
    }
    return true;
}

void HttpService::stop() {
    parts_->io.stop();
}

}  // namespace plim::server
