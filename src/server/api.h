#pragma once
// The JSON API of the day's boards, apart from any socket: a request in, a response out.
//   POST /api/games?name=NAME      a recording; 201 {"id", "date", "score", "rank"} once stored,
//                                  409 for a copy of a game of the day's board
//   GET  /api/days/YYYY-MM-DD?limit=N   {"date", "games": [{"rank", "name", "score", "id",
//                                      "submitted"}]}, best first, limit 10 by default, 1 to 100
//   GET  /api/games/ID             the recording as stored: canonical, as text/plain
// Every error is {"error": "..."}.

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/disk.h"
#include "server/game_store.h"
#include "server/rate_limit.h"

namespace plim::server {

// The largest recording accepted: 413 above it, with this error.
inline constexpr std::size_t kLargestRecording = 1024 * 1024;
inline constexpr std::string_view kTooLargeError = "a recording is at most 1 MiB";
static_assert(kLargestRecording == 1 << 20, "the error names the size");

struct ApiRequest {
    std::string method;
    std::string path;
    std::multimap<std::string, std::string> query;  // decoded
    std::string body;
    std::string address;  // the client's, for the rate limit only
};

struct ApiResponse {
    int status = 200;
    std::string content_type = "application/json";
    std::string body;
    std::chrono::nanoseconds replay_time{};  // of a game sent, for the request log
};

using WallClock = std::function<std::chrono::system_clock::time_point()>;

class Api {
  public:
    // Errors of the store are written to `log`, and answered 503 without them.
    Api(GameStore& store, std::shared_ptr<const platform::Disk> pictures, RateLimit& limit,
        std::ostream& log, WallClock now = std::chrono::system_clock::now)
        : store_(store),
          pictures_(std::move(pictures)),
          limit_(limit),
          log_(log),
          now_(std::move(now)) {}
    Api(const Api&) = delete;
    Api& operator=(const Api&) = delete;

    // Whether the path is the API's, which handle() answers; other paths are the site's.
    static bool is_api_path(const std::string& path);

    // From any thread. A game sent is replayed on the caller's thread, at full speed: the caller
    // runs at most one a core.
    ApiResponse handle(const ApiRequest& request) const;

  private:
    ApiResponse send_game(const ApiRequest& request) const;
    ApiResponse day_board(const std::string& date_text, const ApiRequest& request) const;
    ApiResponse recording(const std::string& id_text) const;

    GameStore& store_;
    std::shared_ptr<const platform::Disk> pictures_;
    RateLimit& limit_;
    std::ostream& log_;
    WallClock now_;
};

}  // namespace plim::server
