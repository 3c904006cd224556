#!/usr/bin/env python3
"""The board ranks people: the server refuses each kind of machine 422 with its reason and ranks
the person-like games of every open day, with the mouse and by touch, plain, with heavier tails
and sweeping. The machines (bot_game, tests/tools/): one that jumps onto each plim a millisecond
after it shows, one that reacts in 50 ms and reaches the plim smoothly, a mouse that reacts as a
person does but jumps onto the plim, and the game's own simulated player, as it records itself
and as its best of many seeds dressed up as a person's (other header lines, its moves shifted by
up to 3 pixels and 5 ms). Nothing refused is kept. The server takes DAY as today (YYYY-MM-DD, or
"today", the UTC date).

Usage: bots_test.py PLIM PLIM_SERVER PERSON_GAME BOT_GAME DAY
"""

import concurrent.futures
import datetime
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import server_harness as h  # noqa: E402

MACHINES = [
    # (what, bot_game's options, a word of the reason)
    ("a bot that jumps onto each plim 1 ms after it shows", ["--kind", "jump"], "react"),
    ("a bot that reacts in 50 ms and reaches smoothly", ["--kind", "fast"], "react"),
    ("a mouse that reacts in 250 ms but jumps", ["--kind", "teleport"], "jumped"),
    ("the simulated player's best of 100 seeds, dressed up",
     ["--kind", "autoplay", "--seeds", "100"], "simulated player"),
    ("the simulated player's best of 100 other seeds, dressed up",
     ["--kind", "autoplay", "--seeds", "100", "--seed", "101"], "simulated player"),
]

PEOPLE = [
    # (pointer, manner)
    ("mouse", "plain"), ("touch", "plain"), ("mouse", "heavy"), ("touch", "heavy"),
    ("mouse", "sweep"),
]


def main():
    plim, server_binary, person_game, bot_game, day = sys.argv[1:6]
    today = h.test_day(day)
    print(f"the server's today: {today}")
    days = [today - datetime.timedelta(days=1), today, today + datetime.timedelta(days=1)]
    with h.Work() as work:
        site = os.path.join(work, "site")
        os.mkdir(site)

        def machine(number):
            _, options, _ = MACHINES[number]
            path = os.path.join(work, f"machine{number}.rec")
            subprocess.run([bot_game, "--record", path, "--daily", today.isoformat(), *options],
                           check=True, capture_output=True)
            return open(path, "rb").read()

        def person(number):
            date = days[number // len(PEOPLE)]
            pointer, manner = PEOPLE[number % len(PEOPLE)]
            path = os.path.join(work, f"person{number}.rec")
            subprocess.run([person_game, "--record", path, "--daily", date.isoformat(),
                            "--seed", str(number + 1), "--pointer", pointer, "--manner", manner],
                           check=True, capture_output=True)
            return date, pointer, manner, open(path, "rb").read()

        with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 2) as pool:
            machines = list(pool.map(machine, range(len(MACHINES))))
            people = list(pool.map(person, range(len(days) * len(PEOPLE))))
        own = os.path.join(work, "own.rec")
        subprocess.run([plim, "--headless", "--autoplay", "--daily", today.isoformat(),
                        "--record", own], check=True, capture_output=True)
        machines.append(open(own, "rb").read())
        reasons = [reason for _, _, reason in MACHINES] + ["simulated player"]
        names = [what for what, _, _ in MACHINES] + ["the simulated player's own recording"]

        database = h.Database("sqlite", work)
        server = h.Server(server_binary, database.url, site, ["--max-per-minute", "0"],
                          today=today)
        failures = []
        try:
            for what, recording, reason in zip(names, machines, reasons):
                status, answer = server.send(recording, "Robot")
                ok = status == 422 and reason in answer.get("error", "")
                print(f"{'ok  ' if ok else 'FAIL'} {what}: {status} {answer}")
                failures += [] if ok else [what]
            for date, pointer, manner, recording in people:
                status, answer = server.send(recording, "Person")
                ok = status == 201
                what = f"a person's game of {date}, {pointer}, {manner}"
                print(f"{'ok  ' if ok else 'FAIL'} {what}: {status} {answer}")
                failures += [] if ok else [what]
            kept = {date: len(server.board(date)) for date in days}
            ok = kept == {date: len(PEOPLE) for date in days}
            print(f"{'ok  ' if ok else 'FAIL'} only the people's games are kept: {kept}")
            failures += [] if ok else ["what is kept"]
        finally:
            server.stop()
            database.stop()
    print(f"{len(failures)} failed" if failures else "all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
