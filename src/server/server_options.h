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
    std::string host;
    int port = 0;  // 0: any free port, which the server prints
    std::filesystem::path site;
    std::string database;
    std::size_t max_per_minute = 10;
    std::optional<std::filesystem::path> data_dir;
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

}  // namespace plim::server
