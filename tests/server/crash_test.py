#!/usr/bin/env python3
"""Killed with SIGKILL while 200 clients send a person's game each at once, then started again on
the same database: every game that was answered 201 is there, as it was sent, with SQLite or
PostgreSQL. The server takes DAY as today (YYYY-MM-DD, or "today", the UTC date).

Usage: crash_test.py PLIM PLIM_SERVER PERSON_GAME sqlite|postgresql DAY
"""

import concurrent.futures
import http.client
import json
import os
import sys
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import server_harness as h  # noqa: E402

CLIENTS = 200
KILL_AFTER = 40  # games answered 201 before the kill


def main():
    plim, server_binary, person_game, kind, day = sys.argv[1:6]
    today = h.test_day(day)
    print(f"the server's today: {today}")
    with h.Work() as work:
        database = h.Database(kind, work)
        site = os.path.join(work, "site")
        os.mkdir(site)
        # A game of its own for each client: the same game twice would be a copy, refused.
        paths = [os.path.join(work, f"game{n}.rec") for n in range(CLIENTS)]

        def make(n):
            h.person_game(person_game, paths[n], today, seed=n + 1)
            return open(paths[n], "rb").read(), h.replayed_score(plim, paths[n])

        with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 2) as pool:
            games = list(pool.map(make, range(CLIENTS)))
        try:
            return crash_and_check(server_binary, database.url, site, games, today)
        finally:
            database.stop()


def crash_and_check(server_binary, database_url, site, games, today):
    """`games`: each client's recording and its score, replayed side by side."""
    server = h.Server(server_binary, database_url, site, ["--max-per-minute", "0"], today=today)
    stored = {}  # id: number of the client, of every game answered 201
    wrong_scores = []  # (client, answered, replayed) where the answer is not the game's own
    lock = threading.Lock()
    enough = threading.Event()
    start = threading.Barrier(CLIENTS)

    def client(number):
        name = f"client {number}"
        recording, score = games[number]
        start.wait()
        try:
            connection = http.client.HTTPConnection("127.0.0.1", server.port, timeout=120)
            connection.request("POST", "/api/games?name=" + name.replace(" ", "%20"), recording,
                               {"Content-Type": "text/plain"})
            response = connection.getresponse()
            body = response.read()
        except (OSError, http.client.HTTPException):
            return  # the server was killed before it answered
        if response.status == 201:
            answer = json.loads(body)
            with lock:
                stored[answer["id"]] = number
                if answer["score"] != score:
                    wrong_scores.append((number, answer["score"], score))
                if len(stored) >= KILL_AFTER:
                    enough.set()

    threads = [threading.Thread(target=client, args=(n,)) for n in range(CLIENTS)]
    for thread in threads:
        thread.start()
    enough.wait(timeout=300)
    server.kill()
    for thread in threads:
        thread.join()
    answered = dict(stored)
    print(f"{len(answered)} of {CLIENTS} games answered 201 before SIGKILL")

    again = h.Server(server_binary, database_url, site, today=today)
    try:
        board = {g["id"]: g["name"] for g in again.board(today, 100)}
        lost = []
        for game_id, number in answered.items():
            status, _, body = again.request("GET", f"/api/games/{game_id}")
            if status != 200 or body != games[number][0] or (
                    len(board) < 100 and board.get(game_id) != f"client {number}"):
                lost.append(game_id)
    finally:
        again.stop()
    same = not wrong_scores
    print(("ok   " if same else "FAIL ") + "every send is answered with its game's own score "
          f"(client, answered, replayed: {wrong_scores})")
    ok = same and len(answered) >= KILL_AFTER and not lost
    print(("ok   " if ok else "FAIL ") + f"every game answered 201 is there after the restart "
          f"(lost: {lost}; on the board: {len(board)})")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
