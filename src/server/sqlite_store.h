#pragma once
// The day's boards in an SQLite file: in WAL mode with full syncs, so that a game is on disk
// when add() returns; one connection, one statement at a time, each add() in a transaction that
// holds the file's write lock from its start.

#include <filesystem>
#include <mutex>

#include "server/game_store.h"

struct sqlite3;

namespace plim::server {

class SqliteStore final : public GameStore {
  public:
    // Opens (creating it if need be) and migrates the file; ":memory:" keeps nothing.
    explicit SqliteStore(const std::filesystem::path& file);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    std::variant<StoredGame, CopiedGame> add(const NewGame& game) override;
    std::vector<BoardEntry> board(const hosts::CalendarDate& date, int limit) override;
    std::optional<std::string> recording(std::int64_t id) override;

  private:
    void migrate();

    std::mutex mutex_;
    sqlite3* db_ = nullptr;
};

}  // namespace plim::server
