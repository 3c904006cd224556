#include "server/sqlite_store.h"

#include <sqlite3.h>

#include <array>
#include <string_view>

#include "server/copy_rule.h"

namespace plim::server {
namespace {

// Each step takes the schema from the version before it to its own (step 0 makes version 1).
constexpr std::array<std::string_view, kSchemaVersion> kMigrations{
    "CREATE TABLE games ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " day TEXT NOT NULL,"
    " name TEXT NOT NULL,"
    " score INTEGER NOT NULL,"
    " recording TEXT NOT NULL,"
    " submitted TEXT NOT NULL);"
    "CREATE INDEX games_by_day ON games (day, score DESC, id);",
    // Recordings as bytes; each game's touches, found by day, hole and time.
    "CREATE TABLE games_of_bytes ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " day TEXT NOT NULL,"
    " name TEXT NOT NULL,"
    " score INTEGER NOT NULL,"
    " recording BLOB NOT NULL,"
    " submitted TEXT NOT NULL);"
    "INSERT INTO games_of_bytes (id, day, name, score, recording, submitted)"
    " SELECT id, day, name, score, CAST(recording AS BLOB), submitted FROM games;"
    "DROP TABLE games;"
    "ALTER TABLE games_of_bytes RENAME TO games;"
    "CREATE INDEX games_by_day ON games (day, score DESC, id);"
    "CREATE TABLE touches ("
    " day TEXT NOT NULL,"
    " hole INTEGER NOT NULL,"
    " at_ns INTEGER NOT NULL,"
    " game INTEGER NOT NULL REFERENCES games (id));"
    "CREATE INDEX touches_by_day ON touches (day, hole, at_ns);",
};

// One prepared statement, finalised when it goes.
class Statement {
  public:
    Statement(sqlite3* db, std::string_view sql) : db_(db) {
        // On failure SQLite leaves statement_ null, so nothing is left to finalise, although the
        // destructor of a half-built object does not run.
        if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement_,
                               nullptr) != SQLITE_OK) {
            throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(db));
        }
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, std::string_view text) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string need not outlive the
        // call.
        check(sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                                SQLITE_TRANSIENT));
        return *this;
    }
    Statement& bind_bytes(int index, std::string_view bytes) {
        check(sqlite3_bind_blob64(statement_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT));
        return *this;
    }
    Statement& bind(int index, std::int64_t value) {
        check(sqlite3_bind_int64(statement_, index, value));
        return *this;
    }
    // Ready to step again with new bindings.
    Statement& reset() {
        // The old bindings stay until overwritten, so each round must bind every parameter. The
        // result only repeats the last step's error, which step() has already thrown.
        sqlite3_reset(statement_);
        return *this;
    }
    // Whether a row came; throws on an error.
    bool step() {
        const int result = sqlite3_step(statement_);
        if (result != SQLITE_ROW && result != SQLITE_DONE) {
            throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(db_));
        }
        return result == SQLITE_ROW;
    }
    std::int64_t integer(int column) const { return sqlite3_column_int64(statement_, column); }
    std::string text(int column) const {
        // Asked for before its length: sqlite3_column_text may convert the value, and the byte
        // count then fits the converted text. NULL reads as an empty string.
        const auto* bytes = sqlite3_column_text(statement_, column);
        return bytes
                   ? std::string(reinterpret_cast<const char*>(bytes),
                                 static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                   : std::string();
    }

    std::string bytes(int column) const {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_, column));
        return bytes
                   ? std::string(bytes,
                                 static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                   : std::string();
    }

  private:
    void check(int result) const {
        if (result != SQLITE_OK) {
            throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(db_));
        }
    }

    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

void execute(sqlite3* db, std::string_view sql) {
    char* message = nullptr;
    // sqlite3_exec runs every statement in the text, as a migration step needs, and wants a
    // terminated string, which a view does not promise.
    if (sqlite3_exec(db, std::string(sql).c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        // Copied first, because SQLite allocated the message and it must be freed before the
        // throw.
        const std::string reason = message ? message : "failed";
        sqlite3_free(message);
        throw StoreError("sqlite: " + reason);
    }
}

// A transaction that rolls back unless committed.
class Transaction {
  public:
    explicit Transaction(sqlite3* db) : db_(db) { execute(db_, "BEGIN IMMEDIATE"); }
    ~Transaction() {
        if (!committed_) {
            // Not execute(), which throws: this may run while another exception is unwinding.
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit() {
        execute(db_, "COMMIT");
        // Set only once COMMIT has succeeded; if it throws, the destructor still rolls back.
        committed_ = true;
    }

  private:
    sqlite3* db_;
    bool committed_ = false;
};

}  // namespace

SqliteStore::SqliteStore(const std::filesystem::path& file) {
    if (sqlite3_open_v2(file.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // A failed open usually still yields a handle, which carries the reason and must be
        // closed.
        const std::string reason = db_ ? sqlite3_errmsg(db_) : "cannot open";
        sqlite3_close(db_);
        throw StoreError("sqlite: " + file.string() + ": " + reason);
    }
    // The destructor does not run when a constructor throws, so the handle is closed by hand.
    try {
        // Waits up to 5 seconds for another connection's lock before a statement fails as busy.
        sqlite3_busy_timeout(db_, 5000);
        execute(db_, "PRAGMA journal_mode=WAL");
        // Every commit synced: a game answered as stored survives a crash of the machine too.
        execute(db_, "PRAGMA synchronous=FULL");
        migrate();
    } catch (...) {
        sqlite3_close(db_);
        throw;
    }
}

SqliteStore::~SqliteStore() {
    // Closing works only with no statement left open; each Statement is local to a method, so none
    // is.
    sqlite3_close(db_);
}

// All steps and the new version number commit together, so a failure leaves the file at its old
// version.
void SqliteStore::migrate() {
    Transaction transaction(db_);
    execute(db_, "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    // The statement is finished before the steps run: a table is dropped only with none open.
    const std::int64_t version = [&] {
        Statement read(db_, "SELECT max(version) FROM schema_version");
        read.step();
        // max() over an empty table gives one row of NULL, which reads as 0: a new file runs every
        // step, one at version 1 starts at kMigrations[1].
        return read.integer(0);
    }();
    if (version > kSchemaVersion) {
        throw StoreError("sqlite: the database's schema is newer than this server's");
    }
    for (auto step = static_cast<std::size_t>(version); step < kMigrations.size(); ++step) {
        execute(db_, kMigrations[step]);
    }
    if (version < kSchemaVersion) {
        execute(db_, "DELETE FROM schema_version");
        Statement(db_, "INSERT INTO schema_version (version) VALUES (?)")
            .bind(1, std::int64_t{kSchemaVersion})
            .step();
    }
    transaction.commit();
}

std::variant<StoredGame, CopiedGame> SqliteStore::add(const NewGame& game) {
    const std::lock_guard lock(mutex_);
    // Immediate: the write lock is taken first, so that no other server adds to the day meanwhile.
    Transaction transaction(db_);
    const std::string day = hosts::date_text(game.date);
    std::vector<TouchMatch> matches;
    // Gives one row for a game, however many of its touches lie in the window; both ends of the
    // window count.
    Statement same(db_,
                   "SELECT DISTINCT game FROM touches WHERE day = ? AND hole = ? AND at_ns "
                   "BETWEEN ? AND ?");
    for (std::size_t i = 0; i < game.touches.size(); ++i) {
        const Touch& touch = game.touches[i];
        same.reset().bind(1, day).bind(2, std::int64_t{touch.hole});
        same.bind(3, touch.at_ns - kSameTouchWithin).bind(4, touch.at_ns + kSameTouchWithin);
        while (same.step()) {
            matches.push_back({i, same.integer(0)});
        }
    }
    // Returning here leaves the transaction uncommitted; it rolls back and nothing is stored.
    if (const auto copied = copied_game(matches, game.touches.size())) {
        return CopiedGame{*copied};
    }
    Statement(db_,
              "INSERT INTO games (day, name, score, recording, submitted) VALUES (?, ?, ?, ?, ?)")
        .bind(1, day)
        .bind(2, game.name)
        .bind(3, std::int64_t{game.score})
        .bind_bytes(4, game.recording)
        .bind(5, game.submitted)
        .step();
    // Read before the touches go in, as each of those inserts changes the connection's last row
    // id.
    const std::int64_t id = sqlite3_last_insert_rowid(db_);
    Statement touch_row(db_, "INSERT INTO touches (day, hole, at_ns, game) VALUES (?, ?, ?, ?)");
    for (const Touch& touch : game.touches) {
        touch_row.reset().bind(1, day).bind(2, std::int64_t{touch.hole});
        touch_row.bind(3, touch.at_ns).bind(4, id).step();
    }
    // Counts the games ahead: higher scores, and equal ones with a smaller id. With 900 and 700
    // stored, a new 700 finds two ahead and takes rank 3.
    Statement before(db_,
                     "SELECT count(*) FROM games WHERE day = ? AND (score > ? OR (score = ? AND "
                     "id < ?))");
    before.bind(1, day).bind(2, std::int64_t{game.score}).bind(3, std::int64_t{game.score});
    before.bind(4, id).step();
    const auto rank = static_cast<int>(before.integer(0)) + 1;
    transaction.commit();
    return StoredGame{id, rank};
}

std::vector<BoardEntry> SqliteStore::board(const hosts::CalendarDate& date, int limit) {
    const std::lock_guard lock(mutex_);
    // A negative limit means no limit to SQLite.
    Statement rows(db_,
                   "SELECT id, name, score, submitted FROM games WHERE day = ? ORDER BY score "
                   "DESC, id LIMIT ?");
    rows.bind(1, hosts::date_text(date)).bind(2, std::int64_t{limit});
    std::vector<BoardEntry> board;
    while (rows.step()) {
        board.push_back({
            .rank = static_cast<int>(board.size()) + 1,
            .name = rows.text(1),
            .score = static_cast<int>(rows.integer(2)),
            .id = rows.integer(0),
            .submitted = rows.text(3),
        });
    }
    return board;
}

std::optional<std::string> SqliteStore::recording(std::int64_t id) {
    const std::lock_guard lock(mutex_);
    Statement row(db_, "SELECT recording FROM games WHERE id = ?");
    row.bind(1, id);
    // No row means an unknown id; a stored but empty recording gives an empty string instead.
    if (!row.step()) {
        return std::nullopt;
    }
    return row.bytes(0);
}

}  // namespace plim::server
