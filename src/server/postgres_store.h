#pragma once
// The day's boards in PostgreSQL, through libpq, for many servers behind one load balancer:
// every statement with bound parameters (a recording's as bytes), a few connections shared by the
// worker threads, each add() under an advisory lock of its day.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/game_store.h"

struct pg_conn;

namespace plim::server {

class PostgresStore final : public GameStore {
  public:
    // Connects with the libpq connection URI and migrates the schema.
    PostgresStore(std::string uri, std::size_t connections);
    ~PostgresStore() override;
    PostgresStore(const PostgresStore&) = delete;
    PostgresStore& operator=(const PostgresStore&) = delete;

    std::variant<StoredGame, CopiedGame> add(const NewGame& game) override;
    std::vector<BoardEntry> board(const hosts::CalendarDate& date, int limit) override;
    std::optional<std::string> recording(std::int64_t id) override;

  private:
    class Lease;
    pg_conn* connect() const;
    void migrate();

    std::string uri_;
    std::mutex mutex_;
    std::condition_variable returned_;
    std::vector<pg_conn*> idle_;
    std::size_t open_ = 0;
    std::size_t most_;
};

}  // namespace plim::server
