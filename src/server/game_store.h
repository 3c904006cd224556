#pragma once
// Where the day's boards are kept: the only state of the server. One interface, kept in SQLite
// or in PostgreSQL; every method may be called from every worker thread at once.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "hosts/common/calendar_date.h"
#include "server/touch.h"

namespace plim::server {

struct NewGame {
    hosts::CalendarDate date;
    std::string name;
    int score = 0;
    std::string recording;       // the canonical recording, kept and given back byte for byte
    std::vector<Touch> touches;  // kept for finding copies of the game (copy_rule.h)
    std::string submitted;       // UTC, "YYYY-MM-DDTHH:MM:SSZ"
};

struct StoredGame {
    std::int64_t id = 0;
    int rank = 0;  // on its day's board, as it stood when stored
};

// A game not kept: a copy of the stored game `of` (copy_rule.h).
struct CopiedGame {
    std::int64_t of = 0;
};

struct BoardEntry {
    int rank = 0;
    std::string name;
    int score = 0;
    std::int64_t id = 0;
    std::string submitted;
};

// The storage failed; what it says is for the server's log, not for a client.
struct StoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class GameStore {
  public:
    virtual ~GameStore() = default;
    // Keeps the game unless it copies a stored game of its day, and returns once it is on disk
    // (committed). The day's games are added one at a time, whatever the number of servers: its
    // rank counts every game of the day stored before it and no other, and of two copies sent at
    // once only the first is kept.
    virtual std::variant<StoredGame, CopiedGame> add(const NewGame& game) = 0;
    // The day's games, best first, of equal scores the earlier first, ranked 1, 2, ...; at most
    // `limit`.
    virtual std::vector<BoardEntry> board(const hosts::CalendarDate& date, int limit) = 0;
    // The stored recording's bytes.
    virtual std::optional<std::string> recording(std::int64_t id) = 0;
};

// The store that `url` names: "sqlite:PATH" or "postgresql://..." (also "postgres://"), its
// schema migrated to the current version. Throws StoreError when it cannot be opened.
std::unique_ptr<GameStore> open_store(const std::string& url);

// The schema's version, which each store migrates to at start.
inline constexpr int kSchemaVersion = 2;

}  // namespace plim::server
