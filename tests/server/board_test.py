#!/usr/bin/env python3
"""The day's board under many clients at once, with SQLite or with a PostgreSQL the test starts:
100 different games of a person's sent by 20 clients at once are all kept, the board lists them
ranked 1 to 100 with no rank twice, and each send is answered the rank its game had on the board
as it stood when it was stored; of two copies of a new game sent at once exactly one is kept; and
a board of the schema's first version, its recordings text, is migrated with its games kept and
given back byte for byte. The server takes DAY as today (YYYY-MM-DD, or "today", the UTC date).

Usage: board_test.py PLIM PLIM_SERVER PERSON_GAME sqlite|postgresql DAY
"""

import concurrent.futures
import os
import sqlite3
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import server_harness as h  # noqa: E402

failures = []
GAMES = 100
CLIENTS = 20
# New games each sent twice at once, under two names.
RACED_COPIES = 5


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what)
    if not condition:
        failures.append(what)


def make_games(person_game, work, today, seeds):
    """Recordings of a person's games of the day, one a seed, made in parallel: with the mouse
    or by touch, ended with space or by the final wait's end, by turns."""
    def make(seed):
        path = os.path.join(work, f"game{seed}.rec")
        h.person_game(person_game, path, today, seed, ("mouse", "touch")[seed % 2],
                      ("space", "wait")[seed // 2 % 2])
        return open(path, "rb").read()

    with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 2) as pool:
        return list(pool.map(make, seeds))


def main():
    plim, server_binary, person_game, kind, day = sys.argv[1:6]
    today = h.test_day(day)
    print(f"the server's today: {today}")
    with h.Work() as work:
        games = make_games(person_game, work, today, range(1, GAMES + 2 * RACED_COPIES + 1))
        database = h.Database(kind, work)
        site = os.path.join(work, "site")
        os.mkdir(site)

        def start(url):
            return h.Server(server_binary, url, site, ["--max-per-minute", "0"], today=today)

        try:
            migration_checks(database, start, today, games[0], games[1])
            server = start(database.url)
            try:
                rank_checks(server, today, games[:GAMES])
                raced_copy_checks(server, today, games[GAMES:])
            finally:
                server.stop()
        finally:
            database.stop()
    print(f"{len(failures)} failed" if failures else "all passed")
    return 1 if failures else 0


def send_at_once(server, sends):
    """Each (recording, name) sent by one of CLIENTS clients at once: the answers in order."""
    with concurrent.futures.ThreadPoolExecutor(CLIENTS) as pool:
        return list(pool.map(lambda send: server.send(*send), sends))


def rank_checks(server, today, games):
    answers = send_at_once(server, [(game, f"Player {i}") for i, game in enumerate(games)])
    refused = [(i, status, answer) for i, (status, answer) in enumerate(answers) if status != 201]
    check(not refused, f"{len(games)} different games sent by {CLIENTS} clients at once are all "
          f"kept: refused {refused}")
    kept = {answer["id"]: answer for status, answer in answers if status == 201}
    board = server.board(today, 100)
    ranks = [g["rank"] for g in board]
    check(ranks == list(range(1, len(kept) + 1)),
          f"the board ranks them 1 to {len(kept)}, no rank twice" +
          ("" if ranks == sorted(set(ranks)) else f": {ranks}"))
    check({g["id"]: g["score"] for g in board} == {i: a["score"] for i, a in kept.items()},
          "the board lists every game kept, with its answered score")
    check([(g["score"], g["id"]) for g in board] ==
          sorted(((g["score"], g["id"]) for g in board), key=lambda g: (-g[0], g[1])),
          "best first, of equal scores the earlier first")
    scores = [a["score"] for a in kept.values()]
    print(f"scores {min(scores)} to {max(scores)}, {len(scores) - len(set(scores))} equal to "
          "an earlier one")
    # The store adds a day's games one at a time (SQLite's write lock, PostgreSQL's lock of the
    # day), and numbers them in that order: the board as it stood when a game was stored is the
    # games of lower number, and of them those with a score at least its own rank before it
    # (an equal score, the earlier first). Two games ranked at once, each without the other,
    # would answer the later a rank that misses the earlier wherever the earlier scored as much.
    wrong = []
    for game_id, answer in kept.items():
        before = sum(1 for other, a in kept.items()
                     if other < game_id and a["score"] >= answer["score"])
        if answer["rank"] != before + 1:
            wrong.append((game_id, answer["score"], answer["rank"], before + 1))
    check(not wrong, "each send is answered the rank its game had on the board as it stood when "
          f"stored (id, score, answered, as it stood): {wrong}")


def raced_copy_checks(server, today, games):
    answers = send_at_once(server, [(game, name) for game in games[:RACED_COPIES]
                                    for name in ("First", "Second")])
    pairs = [sorted(status for status, _ in answers[2 * i:2 * i + 2])
             for i in range(RACED_COPIES)]
    check(pairs == [[201, 409]] * RACED_COPIES,
          f"of two copies of a new game sent at once one is kept, one refused 409: {pairs}")


# The schema's first version, as a server of that version made it.
SCHEMA_1 = {
    "sqlite": "CREATE TABLE games (id INTEGER PRIMARY KEY AUTOINCREMENT, day TEXT NOT NULL, "
              "name TEXT NOT NULL, score INTEGER NOT NULL, recording TEXT NOT NULL, "
              "submitted TEXT NOT NULL);"
              "CREATE INDEX games_by_day ON games (day, score DESC, id);",
    "postgresql": "CREATE TABLE games (id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY, "
                  "day TEXT NOT NULL, name TEXT NOT NULL, score INTEGER NOT NULL, "
                  "recording TEXT NOT NULL, submitted TEXT NOT NULL);"
                  "CREATE INDEX games_by_day ON games (day, score DESC, id);",
}


def migration_checks(database, start, today, stored, new):
    """A board of version 1 holding a game as it was sent, comments and all, migrated by a server
    of today's version: the game kept and given back byte for byte, and a new game added after."""
    kind = "postgresql" if database.postgres else "sqlite"
    url = database.another("version1")
    sent = "# Zoë's game, as sent\n".encode() + stored
    rows = ("INSERT INTO schema_version (version) VALUES (1);"
            "INSERT INTO games (day, name, score, recording, submitted) VALUES "
            f"('{today}', 'Zoë', 840, $rec${sent.decode()}$rec$, '{today}T00:00:00Z');")
    schema = "CREATE TABLE schema_version (version INTEGER NOT NULL);" + SCHEMA_1[kind]
    if database.postgres:
        database.postgres.sql(schema + rows, "version1")
    else:
        connection = sqlite3.connect(url.removeprefix("sqlite:"))
        connection.executescript(schema)
        connection.execute("INSERT INTO schema_version (version) VALUES (1)")
        connection.execute("INSERT INTO games (day, name, score, recording, submitted) VALUES "
                           "(?, 'Zoë', 840, ?, ?)",
                           (str(today), sent.decode(), f"{today}T00:00:00Z"))
        connection.commit()
        connection.close()
    server = start(url)
    try:
        board = server.board(today)
        check([(g["id"], g["name"], g["score"], g["rank"]) for g in board] == [(1, "Zoë", 840, 1)],
              f"a board of version 1 migrated keeps its game: {board}")
        status, _, body = server.request("GET", "/api/games/1")
        check(status == 200 and body == sent,
              f"its recording, text in version 1, is given back byte for byte ({status})")
        status, answer = server.send(new, "Ann")
        check(status == 201 and answer["id"] == 2,
              f"a new game is added to the migrated board after it: {status} {answer}")
    finally:
        server.stop()
    server = start(url)
    try:
        check(len(server.board(today)) == 2, "a server started on it again finds it migrated")
    finally:
        server.stop()


if __name__ == "__main__":
    sys.exit(main())
