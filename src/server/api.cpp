/*
 * Matches a request's path first and its method second, so a known path with the wrong method gets
 * 405 and an unknown path 404. A game sent passes the cheap checks first (size, rate limit, name),
 * then the replay, then the store, and each step can end the request with its own status. The two
 * reads go to the store once their argument has parsed. A StoreError thrown below handle() becomes
 * a 503 there, its text going to the log alone.
 */
#include "server/api.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <string_view>
#include <variant>

#include "hosts/common/player_name.h"
#include "server/game_check.h"
#include "server/json_text.h"

namespace plim::server {
namespace {

constexpr std::string_view kApi = "/api/";
constexpr std::string_view kGames = "/api/games";
constexpr std::string_view kDays = "/api/days/";
constexpr int kDefaultBoardLength = 10;
constexpr int kLongestBoard = 100;

ApiResponse error(int status, std::string_view message) {
    return {.status = status, .body = json_error(message)};
}

// The map may hold a key several times, and one of its values is taken. An empty value comes back
// as empty text, not as nothing, so an empty `limit` is refused rather than replaced by the
// default.
std::optional<std::string> query_value(const ApiRequest& request, const std::string& key) {
    const auto found = request.query.find(key);
    return found == request.query.end() ? std::nullopt : std::optional(found->second);
}

// A whole number from `low` to `high` written in decimal digits only.
std::optional<std::int64_t> whole_number(std::string_view text, std::int64_t low,
                                         std::int64_t high) {
    std::int64_t value = 0;
    // Eighteen digits stay below the 64-bit maximum of about 9.2e18, so the conversion below
    // cannot overflow and its result needs no check. Signs and spaces are refused here; leading
    // zeros pass, "007" being 7.
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != text.npos) {
        return std::nullopt;
    }
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value >= low && value <= high ? std::optional(value) : std::nullopt;
}

std::int64_t day_of(std::chrono::system_clock::time_point time) {
    // Rounds down rather than towards zero, so a time one second before 1970 falls on day -1, not
    // day 0.
    return std::chrono::floor<std::chrono::days>(time).time_since_epoch().count();
}

// "YYYY-MM-DDTHH:MM:SSZ", in UTC.
std::string utc_text(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    const auto day = floor<days>(time);
    const year_month_day date(day);
    const hh_mm_ss clock(floor<seconds>(time - day));
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02ld:%02ld:%02lldZ", int(date.year()),
                  unsigned(date.month()), unsigned(date.day()), long(clock.hours().count()),
                  long(clock.minutes().count()), static_cast<long long>(clock.seconds().count()));
    return text;
}

}  // namespace

bool Api::is_api_path(const std::string& path) {
    // The slash that ends the prefix keeps a path like "/apiary" out. "/api" alone is let in, and
    // handle() answers it with its JSON 404.
    return path.starts_with(kApi) || path == "/api";
}

ApiResponse Api::handle(const ApiRequest& request) const {
    try {
        if (request.path == kGames) {
            return request.method == "POST" ? send_game(request)
                                            : error(405, "send a game with POST");
        }
        const bool reads = request.method == "GET" || request.method == "HEAD";
        if (request.path.starts_with(kDays)) {
            return reads ? day_board(request.path.substr(kDays.size()), request)
                         : error(405, "a day's board is read with GET");
        }
        // "/api/games/" with nothing after it comes here too; its empty id then gives 404 "no such
        // game".
        if (request.path.starts_with(std::string(kGames) + "/")) {
            return reads ? recording(request.path.substr(kGames.size() + 1))
                         : error(405, "a game is read with GET");
        }
        return error(404, "no such address");
    } catch (const StoreError& failure) {
        log_ << "plim-server: " << failure.what() << std::endl;
        return error(503, "the board cannot be reached; try again later");
    }
}

ApiResponse Api::send_game(const ApiRequest& request) const {
    // Comes before the rate limiter, so a body that is too large never reaches allow().
    if (request.body.size() > kLargestRecording) {
        return error(413, kTooLargeError);
    }
    if (!limit_.allow(request.address)) {
        return error(429, "too many games sent; wait a minute");
    }
    // A missing name is judged as an empty one, so player_name() alone decides what is refused.
    const auto name = hosts::player_name(query_value(request, "name").value_or(""));
    if (const auto* refused = std::get_if<hosts::NameRefusal>(&name)) {
        return error(400, refused->reason);
    }
    // Read once, for both the open-day check and the submitted time, so the two agree even if
    // midnight passes during the replay.
    const auto now = now_();
    const auto replay_start = std::chrono::steady_clock::now();
    const auto checked = check_game(request.body, day_of(now), pictures_);
    const std::chrono::nanoseconds replay_time = std::chrono::steady_clock::now() - replay_start;
    // Every answer after the check tells the log what the check cost.
    const auto after_check = [&](int status, std::string_view message) {
        ApiResponse refused = error(status, message);
        refused.replay_time = replay_time;
        return refused;
    };
    if (const auto* refusal = std::get_if<Refusal>(&checked)) {
        return after_check(refusal->status, refusal->message);
    }
    const auto& game = std::get<CheckedGame>(checked);
    // What is kept is the canonical recording, which the limit holds to as well.
    if (game.recording.size() > kLargestRecording) {
        return after_check(413, kTooLargeError);
    }
    const auto added = store_.add({
        .date = game.date,
        .name = std::get<std::string>(name),
        .score = game.score,
        .recording = game.recording,
        .touches = game.touches,
        .submitted = utc_text(now),
    });
    if (std::holds_alternative<CopiedGame>(added)) {
        return after_check(409, "this game is a copy of one already on the day's board");
    }
    const auto& stored = std::get<StoredGame>(added);
    return {
        .status = 201,
        .body = "{\"id\": " + std::to_string(stored.id) + ", \"date\": \"" +
                hosts::date_text(game.date) + "\", \"score\": " + std::to_string(game.score) +
                ", \"rank\": " + std::to_string(stored.rank) + "}",
        .replay_time = replay_time,
    };
}

ApiResponse Api::day_board(const std::string& date_text, const ApiRequest& request) const {
    const auto date = hosts::parse_date(date_text);
    if (!date) {
        return error(400, "a day is written YYYY-MM-DD");
    }
    const auto limit_text = query_value(request, "limit");
    // A limit out of range is refused, not clamped: 0 and 101 both give 400. The range also makes
    // the later cast to int lossless.
    const auto limit = limit_text ? whole_number(*limit_text, 1, kLongestBoard)
                                  : std::optional<std::int64_t>(kDefaultBoardLength);
    if (!limit) {
        return error(400, "limit is a whole number from 1 to " + std::to_string(kLongestBoard));
    }
    std::string games;
    for (const BoardEntry& entry : store_.board(*date, static_cast<int>(*limit))) {
        games += (games.empty() ? "" : ", ");
        games += "{\"rank\": " + std::to_string(entry.rank) +
                 ", \"name\": " + json_string(entry.name) +
                 ", \"score\": " + std::to_string(entry.score) +
                 ", \"id\": " + std::to_string(entry.id) +
                 ", \"submitted\": " + json_string(entry.submitted) + "}";
    }
    return {.body = "{\"date\": \"" + hosts::date_text(*date) + "\", \"games\": [" + games + "]}"};
}

ApiResponse Api::recording(const std::string& id_text) const {
    // An id that is no number, or is 0, ends like one that is not stored: 404 rather than 400.
    const auto id = whole_number(id_text, 1, std::numeric_limits<std::int64_t>::max());
    const auto text = id ? store_.recording(*id) : std::nullopt;
    if (!text) {
        return error(404, "no such game");
    }
    return {.content_type = "text/plain; charset=utf-8", .body = *text};
}

}  // namespace plim::server
