#include <string_view>

#include "server/game_store.h"
#include "server/postgres_store.h"
#include "server/sqlite_store.h"

namespace plim::server {
namespace {

// Connections to PostgreSQL a server keeps at most: its workers wait for one in turn.
constexpr std::size_t kPostgresConnections = 8;

}  // namespace

std::unique_ptr<GameStore> open_store(const std::string& url) {
    constexpr std::string_view kSqlite = "sqlite:";
    if (url.starts_with(kSqlite) && url.size() > kSqlite.size()) {
        return std::make_unique<SqliteStore>(url.substr(kSqlite.size()));
    }
    if (url.starts_with("postgresql://") || url.starts_with("postgres://")) {
        return std::make_unique<PostgresStore>(url, kPostgresConnections);
    }
    throw StoreError("the database is 'sqlite:PATH' or 'postgresql://...'");
}

}  // namespace plim::server
