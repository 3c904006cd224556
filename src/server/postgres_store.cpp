/*
 * Keeps games, their recordings and their touches in PostgreSQL over a bounded pool of
 * connections. The constructor migrates the schema before any other method can run. Each operation
 * takes a Lease, which lends it one connection, and sends its statements through run(), which
 * turns a failure into a StoreError. Work of several statements also opens a Transaction, declared
 * after the Lease so that it is destroyed first and rolls back while the connection is still held.
 * The pool's idle list and count are shared between threads under mutex_.
 */
#include "server/postgres_store.h"

#include <libpq-fe.h>

#include <array>
#include <span>
#include <string_view>
#include <utility>

#include "server/copy_rule.h"

namespace plim::server {
namespace {

// Each step takes the schema from the version before it to its own (step 0 makes version 1).
constexpr std::array<std::string_view, 2> kVersion1{
    "CREATE TABLE games ("
    " id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,"
    " day TEXT NOT NULL,"
    " name TEXT NOT NULL,"
    " score INTEGER NOT NULL,"
    " recording TEXT NOT NULL,"
    " submitted TEXT NOT NULL)",
    "CREATE INDEX games_by_day ON games (day, score DESC, id)"};
// Recordings as bytes; each game's touches, found by day, hole and time.
constexpr std::array<std::string_view, 3> kVersion2{
    "ALTER TABLE games ALTER COLUMN recording TYPE bytea USING convert_to(recording, 'UTF8')",
    "CREATE TABLE touches ("
    " day TEXT NOT NULL,"
    " hole INTEGER NOT NULL,"
    " at_ns BIGINT NOT NULL,"
    " game BIGINT NOT NULL REFERENCES games (id))",
    "CREATE INDEX touches_by_day ON touches (day, hole, at_ns)"};
// Entry n takes version n to n + 1. Statements are kept apart because PQexecParams accepts only
// one command a call.
constexpr std::array<std::span<const std::string_view>, kSchemaVersion> kMigrations{kVersion1,
                                                                                    kVersion2};

// Any number that every server of one database agrees on, for the lock held while migrating.
constexpr std::string_view kMigrationLock = "SELECT pg_advisory_xact_lock(7023460117)";
// The lock of a day's games held while one is added, keyed by this number and the day's (a pair
// of keys, apart from the migration's single key).
constexpr std::string_view kDayLock = "SELECT pg_advisory_xact_lock(70234601, $1::integer)";

// A statement's parameter: text, or bytes bound as they are (a bytea's).
struct Parameter {
    // Left implicit so that callers can list plain strings in braces as parameters.
    Parameter(std::string text) : value(std::move(text)) {}
    std::string value;
    bool bytes = false;
};

Parameter bytes(std::string value) {
    Parameter parameter(std::move(value));
    parameter.bytes = true;
    return parameter;
}

// How a result's values come: as text, or as the bytes they are (a bytea's).
enum class Values { Text, Bytes };

// An array of whole numbers as PostgreSQL writes it: "{1,2,3}".
template <typename Number, typename Field>
std::string array_text(const std::vector<Touch>& touches, Field field) {
    std::string text = "{";
    for (const Touch& touch : touches) {
        // A size above 1 means a number already follows the brace. No touches give "{}", which
        // unnest turns into no rows.
        text += (text.size() > 1 ? "," : "") + std::to_string(static_cast<Number>(touch.*field));
    }
    return text + "}";
}

// A result that succeeded, cleared when it goes.
class Result {
  public:
    explicit Result(PGresult* result) : result_(result) {}
    ~Result() { PQclear(result_); }
    // The source is left with null, which PQclear ignores, so the result is cleared once.
    Result(Result&& other) noexcept : result_(std::exchange(other.result_, nullptr)) {}
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    Result& operator=(Result&&) = delete;

    int rows() const { return PQntuples(result_); }
    std::string text(int row, int column) const {
        // The length comes from libpq, not from a terminator, so bytes that include zeros arrive
        // whole.
        return {PQgetvalue(result_, row, column),
                static_cast<std::size_t>(PQgetlength(result_, row, column))};
    }
    // Parses decimal digits, so it suits results asked for as Values::Text.
    std::int64_t integer(int row, int column) const { return std::stoll(text(row, column)); }

  private:
    PGresult* result_;
};

// Runs `sql` with its parameters bound; throws unless it succeeded.
Result run(PGconn* connection, std::string_view sql, const std::vector<Parameter>& parameters = {},
           Values values_come = Values::Text) {
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
    for (const auto& parameter : parameters) {
        // These pointers reach into `parameters`, which must stay unchanged until PQexecParams
        // returns.
        values.push_back(parameter.value.c_str());
        lengths.push_back(static_cast<int>(parameter.value.size()));
        // Format 1 is binary, for which libpq needs the length; for text it ignores the length and
        // reads to the terminator.
        formats.push_back(parameter.bytes ? 1 : 0);
    }
    // No parameter types are given, so the server infers them from the statement; this is why the
    // SQL casts its numbers, as in $3::integer.
    PGresult* result = PQexecParams(
        connection, std::string(sql).c_str(), static_cast<int>(parameters.size()), nullptr,
        values.data(), lengths.data(), formats.data(), values_come == Values::Bytes ? 1 : 0);
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        // A null result has no message of its own, so the connection's is used. The text is copied
        // before PQclear frees it.
        const std::string reason =
            result ? PQresultErrorMessage(result) : PQerrorMessage(connection);
        PQclear(result);
        throw StoreError("postgresql: " + reason);
    }
    return Result(result);
}

// A transaction that rolls back unless committed.
class Transaction {
  public:
    explicit Transaction(PGconn* connection) : connection_(connection) {
        run(connection_, "BEGIN");
    }
    ~Transaction() {
        if (!committed_) {
            // PQexec directly and not run(), which could throw out of a destructor.
            PQclear(PQexec(connection_, "ROLLBACK"));
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit() {
        run(connection_, "COMMIT");
        // Set only after COMMIT succeeded; if run() throws, the destructor still sends the
        // rollback.
        committed_ = true;
    }

  private:
    PGconn* connection_;
    bool committed_ = false;
};

}  // namespace

// A connection of the pool, lent to one request, given back when it goes; one found broken is
// reset first.
class PostgresStore::Lease {
  public:
    explicit Lease(PostgresStore& store) : store_(store) {
        std::unique_lock lock(store_.mutex_);
        // open_ counts idle and lent connections together. With most_ at 2 and both lent, a third
        // request sleeps here until one comes back.
        store_.returned_.wait(
            lock, [this] { return !store_.idle_.empty() || store_.open_ < store_.most_; });
        if (!store_.idle_.empty()) {
            connection_ = store_.idle_.back();
            store_.idle_.pop_back();
        } else {
            // The place is taken under the lock, before connecting, so that other threads cannot
            // pass most_ while this one connects outside it.
            ++store_.open_;
        }
        lock.unlock();
        if (connection_ == nullptr) {
            try {
                connection_ = store_.connect();
            } catch (...) {
                // A constructor that throws runs no destructor, so the reserved place is returned
                // by hand; connection_ is still null, which makes give_back() lower open_.
                give_back();
                throw;
            }
        } else if (PQstatus(connection_) != CONNECTION_OK) {
            // Done outside the lock, as it may block on the network. If the connection stays
            // broken, the first statement run on it throws.
            PQreset(connection_);
        }
    }
    ~Lease() { give_back(); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    PGconn* get() const { return connection_; }

  private:
    void give_back() {
        const std::lock_guard lock(store_.mutex_);
        if (connection_) {
            store_.idle_.push_back(connection_);
        } else {
            --store_.open_;
        }
        // One connection or one free place came back, so one waiter is enough to wake.
        store_.returned_.notify_one();
    }

    PostgresStore& store_;
    PGconn* connection_ = nullptr;
};

// Zero connections count as one, since a Lease would otherwise wait for ever.
PostgresStore::PostgresStore(std::string uri, std::size_t connections)
    : uri_(std::move(uri)), most_(connections == 0 ? 1 : connections) {
    migrate();
}

// Closes only idle connections, so every Lease must have ended before the store goes.
PostgresStore::~PostgresStore() {
    for (PGconn* connection : idle_) {
        PQfinish(connection);
    }
}

PGconn* PostgresStore::connect() const {
    PGconn* connection = PQconnectdb(uri_.c_str());
    if (PQstatus(connection) != CONNECTION_OK) {
        // libpq hands back an object even when connecting fails: the message is copied from it,
        // then it has to be finished.
        const std::string reason = PQerrorMessage(connection);
        PQfinish(connection);
        throw StoreError("postgresql: " + reason);
    }
    return connection;
}

void PostgresStore::migrate() {
    const Lease lease(*this);
    Transaction transaction(lease.get());
    // Taken before the version is read: a second server starting at once waits here until the
    // first commits, then finds the new version and runs no step. The lock goes with the
    // transaction.
    run(lease.get(), kMigrationLock);
    run(lease.get(), "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    // An empty table reads as 0, so a new database runs every step.
    const Result read = run(lease.get(), "SELECT coalesce(max(version), 0) FROM schema_version");
    const std::int64_t version = read.integer(0, 0);
    if (version > kSchemaVersion) {
        throw StoreError("postgresql: the database's schema is newer than this server's");
    }
    for (auto step = static_cast<std::size_t>(version); step < kMigrations.size(); ++step) {
        for (const std::string_view statement : kMigrations[step]) {
            run(lease.get(), statement);
        }
    }
    if (version < kSchemaVersion) {
        // Replacing the row leaves one version in the table.
        run(lease.get(), "DELETE FROM schema_version");
        run(lease.get(), "INSERT INTO schema_version (version) VALUES ($1)",
            {std::to_string(kSchemaVersion)});
    }
    transaction.commit();
}

std::variant<StoredGame, CopiedGame> PostgresStore::add(const NewGame& game) {
    const Lease lease(*this);
    Transaction transaction(lease.get());
    // The day's games one at a time, whatever the number of servers: each sees every one before.
    run(lease.get(), kDayLock, {std::to_string(hosts::day_number(game.date))});
    const std::string day = hosts::date_text(game.date);
    // The two arrays run in parallel: touches (3, 500) and (7, 900) become "{3,7}" and
    // "{500,900}", and unnest pairs them again by position.
    const std::string holes = array_text<int>(game.touches, &Touch::hole);
    const std::string times = array_text<std::int64_t>(game.touches, &Touch::at_ns);
    // One look-up in the index a touch: OFFSET 0 keeps the planner from joining the day's
    // touches whole, which it would take for cheaper than many narrow look-ups.
    const Result same = run(lease.get(),
                            "SELECT t.i, s.game FROM unnest($2::integer[], $3::bigint[]) WITH "
                            "ORDINALITY AS t (hole, at_ns, i) CROSS JOIN LATERAL (SELECT game "
                            "FROM touches WHERE day = $1 AND hole = t.hole AND at_ns BETWEEN "
                            "t.at_ns - $4::bigint AND t.at_ns + $4::bigint OFFSET 0) s",
                            {day, holes, times, std::to_string(kSameTouchWithin)});
    std::vector<TouchMatch> matches;
    for (int row = 0; row < same.rows(); ++row) {
        // ORDINALITY counts from 1, the touches from 0. A touch near several stored ones yields
        // several matches.
        matches.push_back(
            {static_cast<std::size_t>(same.integer(row, 0) - 1), same.integer(row, 1)});
    }
    if (const auto copied = copied_game(matches, game.touches.size())) {
        // Leaves without a commit, so the transaction rolls back and the day's lock is released.
        return CopiedGame{*copied};
    }
    const std::string score = std::to_string(game.score);
    const Result inserted = run(lease.get(),
                                "INSERT INTO games (day, name, score, recording, submitted) "
                                "VALUES ($1, $2, $3::integer, $4, $5) RETURNING id",
                                {day, game.name, score, bytes(game.recording), game.submitted});
    const std::int64_t id = inserted.integer(0, 0);
    run(lease.get(),
        "INSERT INTO touches (day, hole, at_ns, game) SELECT $1, hole, at_ns, $2::bigint FROM "
        "unnest($3::integer[], $4::bigint[]) AS t (hole, at_ns)",
        {day, std::to_string(id), holes, times});
    // Counts the games ahead: a higher score, or the same score with a lower id. A 700 sent after
    // 900, 700 and 700 has three before it and ranks 4. This must agree with the order in board().
    const Result before = run(lease.get(),
                              "SELECT count(*) FROM games WHERE day = $1 AND (score > "
                              "$2::integer OR (score = $2::integer AND id < $3::bigint))",
                              {day, score, std::to_string(id)});
    const auto rank = static_cast<int>(before.integer(0, 0)) + 1;
    transaction.commit();
    return StoredGame{id, rank};
}

std::vector<BoardEntry> PostgresStore::board(const hosts::CalendarDate& date, int limit) {
    const Lease lease(*this);
    const Result rows = run(lease.get(),
                            "SELECT id, name, score, submitted FROM games WHERE day = $1 ORDER "
                            "BY score DESC, id LIMIT $2::integer",
                            {hosts::date_text(date), std::to_string(limit)});
    std::vector<BoardEntry> board;
    for (int row = 0; row < rows.rows(); ++row) {
        board.push_back({
            .rank = row + 1,
            .name = rows.text(row, 1),
            .score = static_cast<int>(rows.integer(row, 2)),
            .id = rows.integer(row, 0),
            .submitted = rows.text(row, 3),
        });
    }
    return board;
}

std::optional<std::string> PostgresStore::recording(std::int64_t id) {
    const Lease lease(*this);
    // Asked for as bytes, because a bytea sent as text would arrive escaped.
    const Result row = run(lease.get(), "SELECT recording FROM games WHERE id = $1::bigint",
                           {std::to_string(id)}, Values::Bytes);
    if (row.rows() == 0) {
        return std::nullopt;
    }
    return row.text(0, 0);
}

}  // namespace plim::server
