#pragma once
// The command line of plim-server.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "hosts/common/calendar_date.h"

namespace plim::server {

struct ServerOptions {
    std::string host;  // an IPv6 address without its brackets
    int port = 0;      // 0: any free port, which the server prints
    std::filesystem::path site;
    std::string database;
    std::size_t max_per_minute = 10;
    std::optional<std::filesystem::path> data_dir;
    // --trusted-proxy: the reverse proxies whose X-Forwarded-For names the client (canonical).
    std::vector<std::string> trusted_proxies;
    // --today: the day the server takes as today, for a test; else the system's UTC date.
    std::optional<hosts::CalendarDate> today;
    bool help = false;
};

struct ServerUsageError {
    std::string message;
};

std::variant<ServerOptions, ServerUsageError> parse_server_options(
    const std::vector<std::string>& arguments);

std::string server_usage_text();

// "HOST:PORT", an IPv6 address in brackets: "[::1]:8080".
std::string listen_text(const std::string& host, int port);

}  // namespace plim::server
