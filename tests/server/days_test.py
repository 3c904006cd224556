#!/usr/bin/env python3
"""The score server on each day of a table, never the machine's clock changed: for each DAY a
server taking it as today (--today), on one database, keeps a person's day's game of that day
played with the mouse and one played by touch with the score that `plim --headless --script`
gives them, ranks them and lists them on the day's board as sent that day, and refuses the day's
games of two days before and two days after with 422. A day is YYYY-MM-DD, or "today" or
"tomorrow" of the UTC date.

Usage: days_test.py PLIM PLIM_SERVER PERSON_GAME sqlite|postgresql DAY...
"""

import datetime
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import server_harness as h  # noqa: E402

failures = []
# A person touches many plims in a game: far fewer would leave the board's ranks untested.
PLAUSIBLE_SCORE = 300


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what)
    if not condition:
        failures.append(what)


def main():
    plim, server_binary, person_game, kind = sys.argv[1:5]
    days = [h.test_day(day) for day in sys.argv[5:]]
    with h.Work() as work:
        database = h.Database(kind, work)
        site = os.path.join(work, "site")
        os.mkdir(site)
        try:
            for number, today in enumerate(days):
                day_checks(plim, server_binary, person_game, database.url, site, work, today,
                           number)
        finally:
            database.stop()
    print(f"{len(failures)} failed" if failures else "all passed")
    return 1 if failures else 0


def day_checks(plim, server_binary, person_game, database_url, site, work, today, number):
    print(f"the server's today: {today}")
    # The mouse's game ends with space after GAME OVER, the touch's when the final wait does.
    games = []
    for pointer, end in [("mouse", "space"), ("touch", "wait")]:
        path = os.path.join(work, f"{today}-{pointer}.rec")
        played = h.person_game(person_game, path, today, seed=number + 1, pointer=pointer,
                               end=end)
        replayed = h.replayed_score(plim, path)
        check(replayed == played and played >= PLAUSIBLE_SCORE,
              f"{today}: the person's game with the {pointer} scores {played}, "
              f"{replayed} replayed")
        games.append((f"{pointer.capitalize()} {number}", path, replayed))
    off_days = [today + datetime.timedelta(days=d) for d in (-2, 2)]
    off_paths = []
    for day in off_days:
        path = os.path.join(work, f"{today}-off-{day}.rec")
        h.person_game(person_game, path, day, seed=number + 1)
        off_paths.append(path)

    server = h.Server(server_binary, database_url, site, ["--max-per-minute", "0"], today=today)
    try:
        kept = []  # (score, order sent, name)
        for name, path, score in games:
            status, answer = server.send(open(path, "rb").read(), name)
            kept.append((score, len(kept), name))
            rank = sorted(kept, key=lambda g: (-g[0], g[1])).index(kept[-1]) + 1
            check(status == 201 and answer.get("score") == score and
                  answer.get("date") == today.isoformat() and answer.get("rank") == rank,
                  f"{today}: the {name.split()[0].lower()}'s game is kept with its replayed score "
                  f"{score}, rank {rank}: {status} {answer}")
        listed = server.board(today)
        board = [(g["name"], g["score"]) for g in listed]
        ranked = sorted(kept, key=lambda g: (-g[0], g[1]))
        best_first = [(name, score) for score, _, name in ranked]
        check(board == best_first and
              all(g["submitted"].startswith(today.isoformat() + "T") for g in listed),
              f"{today}: the day's board lists them best first, sent that day: {listed}")
        for day, path in zip(off_days, off_paths):
            status, answer = server.send(open(path, "rb").read(), "Off")
            check(status == 422 and "is not open" in answer.get("error", ""),
                  f"{today}: the day's game of {day} is refused 422: {status} {answer}")
            check(server.board(day) == [], f"{today}: the board of {day} stays empty")
    finally:
        server.stop()


if __name__ == "__main__":
    sys.exit(main())
