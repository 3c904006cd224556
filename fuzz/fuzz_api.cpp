// Fuzzes the score server's request handler: the method, the path, the name and the body of a
// request, each line of the input in turn (the rest is the body), against a store in memory and
// a clock on 2026-12-21, the day of the seed recordings.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string_view>

#include "server/api.h"
#include "server/picture_disk.h"
#include "server/sqlite_store.h"

namespace {

std::string_view next_line(std::string_view& text) {
    const auto end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    return line;
}

std::shared_ptr<const plim::platform::Disk> pictures() {
    if (auto loaded = plim::server::load_pictures(PLIM_FUZZ_DATA_DIR)) {
        return loaded;
    }
    return std::make_shared<plim::platform::EmptyDisk>();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace plim::server;
    static const std::shared_ptr<const plim::platform::Disk> disk = pictures();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    ApiRequest request;
    request.method = next_line(text);
    request.path = next_line(text);
    request.query.emplace("name", next_line(text));
    request.query.emplace("limit", next_line(text));
    request.body = text;
    request.address = "127.0.0.1";
    SqliteStore store(":memory:");
    RateLimit limit(0);
    std::ostringstream log;
    const Api api(store, disk, limit, log, [] {
        return std::chrono::sys_days(std::chrono::year_month_day(
            std::chrono::year(2026), std::chrono::month(12), std::chrono::day(21)));
    });
    const ApiResponse response = api.handle(request);
    // A game kept is read back.
    if (response.status == 201) {
        (void)api.handle({.method = "GET",
                          .path = "/api/days/2026-12-21",
                          .query = {},
                          .body = {},
                          .address = {}});
        (void)api.handle(
            {.method = "GET", .path = "/api/games/1", .query = {}, .body = {}, .address = {}});
    }
    return 0;
}
