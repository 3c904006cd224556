#!/usr/bin/env python3
"""The score server's API against a server on 127.0.0.1, with SQLite or with a PostgreSQL the
test starts: a person's day's game is kept with the score its replay gives, listed on its day's
board and given back canonical (without the comments and spaces sent), a copy of it is refused
under any name, another game of the day is ranked by its score, and the game with one scoring
touch undone gets its own score; bad input of every kind (a NUL or a byte that is not UTF-8
among them) is answered with its code and stores nothing; the rate limit; the site's files. The
server takes DAY as today (YYYY-MM-DD, or "today", the UTC date).

Usage: api_test.py PLIM PLIM_SERVER PERSON_GAME sqlite|postgresql DAY
"""

import concurrent.futures
import datetime
import os
import random
import socket
import sys
from urllib.parse import quote

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import server_harness as h  # noqa: E402

failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what)
    if not condition:
        failures.append(what)


# The moves of a touch that are undone: from this long before its score to the end of its
# approach, the moves that follow each other closer than this.
UNDONE_BEFORE = 0.1
APPROACH_GAP = 0.1


def recording_with_one_touch_undone(plim, recording, work, score):
    """The recording with the movement of one touch that scored sent to the screen's corner, and
    the replayed score it gets: the touch half way through play, or the first after it whose
    undoing changes the score (each one passed over is said)."""
    path = os.path.join(work, "unchanged.rec")
    with open(path, "wb") as out:
        out.write(recording)
    scored = [e["t"] for e in h.replayed_events(plim, path) if e.get("ev") == "score"]
    lines = recording.decode().splitlines(keepends=True)
    moves = [(i, float(line.split()[0])) for i, line in enumerate(lines) if " move " in line]
    changed_path = os.path.join(work, "changed.rec")
    for at in scored[len(scored) // 2:]:
        touching = [k for k, (_, t) in enumerate(moves) if t <= at]
        first = last = touching[-1]
        while first > 0 and moves[first - 1][1] > at - UNDONE_BEFORE:
            first -= 1
        while last + 1 < len(moves) and moves[last + 1][1] - moves[last][1] < APPROACH_GAP:
            last += 1
        undone = {i for i, _ in moves[first:last + 1]}
        changed = [f"{line.split()[0]} move 0 0\n" if i in undone else line
                   for i, line in enumerate(lines)]
        with open(changed_path, "w") as out:
            out.writelines(changed)
        new_score = h.replayed_score(plim, changed_path)
        if new_score != score:
            print(f"the touch that scored at {at:.3f} s undone: {len(undone)} moves to 0 0")
            return "".join(changed).encode(), new_score
        print(f"the touch that scored at {at:.3f} s undone still scores {score}; "
              "the next touch is taken")
    raise RuntimeError("no touch undone changed the score")


def decorated(recording):
    """The recording as an editor might leave it: a comment line, comments after lines, a blank
    line, more spaces and CRLF line ends, none of which changes its game."""
    lines = recording.decode().splitlines()
    out = ["# a day's game, sent by hand"]
    for i, line in enumerate(lines):
        out.append("  " + line.replace(" ", " \t ") + ("  # its first line" if i == 0 else ""))
        if i == 1:
            out.append("")
    return ("\r\n".join(out) + "\r\n").encode()


def changed_in_final_wait(plim, recording, work):
    """The recording with one move of the final wait, after the game's end, one pixel over."""
    path = os.path.join(work, "whole.rec")
    with open(path, "wb") as out:
        out.write(recording)
    wait = next(e["t"] for e in h.replayed_events(plim, path)
                if e.get("ev") == "phase" and e.get("name") == "wait")
    lines = recording.decode().splitlines(keepends=True)
    i = next(i for i, line in enumerate(lines)
             if " move " in line and float(line.split()[0]) > wait)
    t, _, x, y = lines[i].split()
    lines[i] = f"{t} move {int(x) + (1 if int(x) < 320 else -1)} {y}\n"
    return "".join(lines).encode()


def main():
    plim, server_binary, person_game, kind, day = sys.argv[1:6]
    today = h.test_day(day)
    print(f"the server's today: {today}")
    with h.Work() as work:
        database = h.Database(kind, work)
        site = os.path.join(work, "site")
        os.makedirs(os.path.join(site, "sub"))
        for name, text in [("index.html", "<!doctype html>"), ("sw.js", "// worker"),
                           ("page.css", "body{}"), ("sub/a.wasm", "\0asm")]:
            with open(os.path.join(site, name), "w") as out:
                out.write(text)
        with open(os.path.join(work, "secret.txt"), "w") as out:
            out.write("not the site's")
        os.symlink(os.path.join(work, "secret.txt"), os.path.join(site, "out.txt"))
        os.symlink("page.css", os.path.join(site, "inside.css"))

        def start(url):
            return h.Server(server_binary, url, site, ["--max-per-minute", "0"], today=today)

        server = start(database.url)
        try:
            run_checks(plim, person_game, server, work, today,
                       lambda: start(database.another("other")))
            rate_limit_checks(server_binary, database.url, site, today)
        finally:
            server.stop()
            database.stop()
    print(f"{len(failures)} failed" if failures else "all passed")
    return 1 if failures else 0


def run_checks(plim, person_game, server, work, today, other_server):
    # Three different games of a person's on the day.
    paths = [os.path.join(work, f"today{seed}.rec") for seed in (1, 2, 3)]
    with concurrent.futures.ThreadPoolExecutor() as pool:
        list(pool.map(lambda seed: h.person_game(person_game, paths[seed - 1], today, seed),
                      (1, 2, 3)))
    recording, second, third = (open(path, "rb").read() for path in paths)
    path = paths[0]
    native = h.replayed_score(plim, path)

    # A day's game is kept with its replayed score, listed, and given back canonical: as the
    # program records it, without the comments, blank line and spaces of the text sent.
    status, answer = server.send(decorated(recording), "Ann")
    check(status == 201 and answer.get("score") == native and answer.get("rank") == 1 and
          answer.get("date") == today.isoformat(),
          f"a day's game is answered 201 with its replayed score {native}: {status} {answer}")
    first = answer.get("id")
    board = server.board(today)
    check([(g["name"], g["score"], g["id"], g["rank"]) for g in board] ==
          [("Ann", native, first, 1)] and board[0]["submitted"].endswith("Z"),
          f"the day's board lists it: {board}")
    status, headers, body = server.request("GET", f"/api/games/{first}")
    check(status == 200 and body == recording and headers["Content-Type"].startswith("text/plain"),
          "GET /api/games/ID gives the recording back canonical, as text/plain, without the "
          f"comments, blank line and spaces sent ({len(body)} bytes, {body.count(b'#')} '#')")
    given_back = os.path.join(work, "given_back.rec")
    with open(given_back, "wb") as out:
        out.write(body)
    check(h.replayed_score(plim, given_back) == native,
          "the recording given back replays to the stored score")

    copy_checks(plim, server, work, today, recording)

    # Another game of the day, under a name of any script.
    second_score = h.replayed_score(plim, paths[1])
    status, answer = server.send(second, "  O’Brien Ж 漢字-_.  ")
    ahead = second_score > native
    check(status == 201 and answer["rank"] == (1 if ahead else 2),
          f"another game of the day is kept, ranked by its score {second_score} against "
          f"{native} (an equal score after the earlier): {answer}")
    board = server.board(today)
    names = ["Ann", "O’Brien Ж 漢字-_."]
    check([g["name"] for g in board] == (names[::-1] if ahead else names),
          f"names of any script are kept, trimmed: {[g['name'] for g in board]}")
    check(len(server.board(today, 1)) == 1, "limit=1 lists one game")

    # One touch undone, sent where the game it comes from is not stored (here it would be a
    # copy): its own score, never the other's.
    changed, changed_score = recording_with_one_touch_undone(plim, recording, work, native)
    other = other_server()
    try:
        status, answer = other.send(changed, "Changed")
    finally:
        other.stop()
    check(status == 201 and answer["score"] == changed_score,
          f"a recording with one touch undone gets its own score {changed_score} "
          f"(not {native}): {answer}")

    bad_input_checks(person_game, server, work, today, recording, third)

    for query, code in [("limit=0", 400), ("limit=101", 400), ("limit=x", 400),
                        ("limit=100", 200)]:
        status, _, body = server.request("GET", f"/api/days/{today}?{query}")
        check(status == code, f"GET a day's board with {query}: {code} ({status})")
    for path, code in [("/api/days/2026-02-30", 400), ("/api/days/today", 400),
                       ("/api/games/999999", 404), ("/api/games/-1", 404),
                       ("/api/games/1x", 404), ("/api/nothing", 404)]:
        status, headers, body = server.request("GET", path)
        check(status == code and headers["Content-Type"] == "application/json" and
              body.startswith(b'{"error": ') and b"cannot be served" not in body,
              f"GET {path}: {code} with its JSON error ({status} {body[:80]})")
    status, _, body = server.request("DELETE", f"/api/games/{first}")
    check(status == 405 and b'"error"' in body, f"DELETE a game: 405 ({status})")

    site_checks(server)
    raw_request_checks(server)


def copy_checks(plim, server, work, today, recording):
    """A stored game sent again is refused 409 under any name, as it came back from the board or
    with a move of its final wait changed, and nothing is stored."""
    before = server.board(today)
    status, _, given_back = server.request("GET", f"/api/games/{before[0]['id']}")
    for what, body, name in [
            ("the stored game sent again", recording, "Bob"),
            ("the game as the board gives it back", given_back, "Ann"),
            ("the game with a move of the final wait changed",
             changed_in_final_wait(plim, recording, work), "Carol")]:
        status, answer = server.send(body, name)
        check(status == 409 and "copy" in answer.get("error", ""),
              f"{what}, as {name}: 409 with a JSON error ({status} {answer})")
    check(server.board(today) == before, "no copy is stored")


def raw_request_checks(server):
    """What the HTTP library refuses by itself gets the API's JSON error too."""
    for what, request, code in [
            ("a request line that is not HTTP", b"GARBAGE\r\n\r\n", 400),
            ("an address of 9000 bytes", b"GET /" + b"a" * 9000 + b" HTTP/1.1\r\nHost: x\r\n\r\n",
             414),
            ("a header of 9000 bytes",
             b"GET / HTTP/1.1\r\nHost: x\r\nX-Long: " + b"b" * 9000 + b"\r\n\r\n", 400)]:
        with socket.create_connection(("127.0.0.1", server.port), timeout=30) as connection:
            connection.sendall(request)
            answer = b""
            while b"\r\n\r\n" not in answer or not answer.endswith(b"}"):
                more = connection.recv(4096)
                if not more:
                    break
                answer += more
        status_line, _, rest = answer.partition(b"\r\n")
        check(status_line.split(b" ")[1:2] == [str(code).encode()] and
              b"application/json" in rest and rest.endswith(b'}'),
              f"{what}: {code} with a JSON error ({status_line!r})")


def bad_input_checks(person_game, server, work, today, recording, unsent):
    text = recording.decode()
    lines = text.splitlines(keepends=True)
    old = today - datetime.timedelta(days=3)
    old_path = os.path.join(work, "old.rec")
    h.person_game(person_game, old_path, old)
    ordinary_path = os.path.join(work, "ordinary.rec")
    h.person_game(person_game, ordinary_path)
    # Pause early in play, an ordinary key to go on after ten hours.
    ten_hours = "".join(lines[:2]) + "10.000000000 key pause\n36000.000000000 key space\n"
    other_clock = "".join("clock 01:02:03.04\n" if l.startswith("clock ") else l for l in lines)
    other_speed = lines[0] + lines[1] + "speed 20000\n" + "".join(lines[2:])
    fast_clock = lines[0] + lines[1] + "wall-speed 8\n" + "".join(lines[2:])
    # Presses of shift at the start, which change nothing of the game (and are no moves for a
    # simulated player's beat), each line nearly twice as long written out canonical: under
    # 1 MiB as sent, over it as it would be kept.
    repeats = (1024 * 1024 - len(recording)) // len("0 key shift\n")
    header = next(i for i, line in enumerate(lines) if line[0].isdigit())
    written_out = ("".join(lines[:header]) + "0 key shift\n" * repeats +
                   "".join(lines[header:]))
    rng = random.Random(7)
    cases = [
        ("not a recording", b"hello, board\n", "Ann", 400),
        ("binary", bytes(rng.randrange(256) for _ in range(5000)), "Ann", 400),
        ("one huge line", b"1" * 900_000, "Ann", 400),
        ("2 MiB", b"0.0 move 1 1\n" * (2 * 1024 * 1024 // 13), "Ann", 413),
        ("a game over 1 MiB written out canonical", written_out.encode(), "Ann", 413),
        ("a recording of ten hours", ten_hours.encode(), "Ann", 422),
        ("an ordinary game's clock", open(ordinary_path, "rb").read(), "Ann", 422),
        ("a day's line with another clock", other_clock.encode(), "Ann", 422),
        ("a day's game at another speed", other_speed.encode(), "Ann", 422),
        ("a game on a test's fast clock", fast_clock.encode(), "Ann", 422, "fast clock"),
        ("a day not open", open(old_path, "rb").read(), "Ann", 422, "is not open"),
        ("an empty body", b"", "Ann", 422),
        ("a NUL byte in a comment", (lines[0] + lines[1] + "# cut \0 here\n" +
                                     "".join(lines[2:])).encode(), "Ann", 400, "NUL byte"),
        ("a 0xFF byte in a comment", (lines[0] + lines[1]).encode() + b"# \xff\n" +
         "".join(lines[2:]).encode(), "Ann", 400, "UTF-8"),
        ("an overlong '/' in a comment", (lines[0] + lines[1]).encode() + b"# \xc0\xaf\n" +
         "".join(lines[2:]).encode(), "Ann", 400, "UTF-8"),
        ("a name with a control character", recording, "An\x01n", 400),
        ("a name with a tab", recording, "An\tn", 400),
        ("a name with a line end", recording, "Ann\n", 400),
        ("a name with quotes", recording, 'Ann "A"', 400),
        ("a name with a semicolon", recording, "Ann;s", 400),
        ("a name of HTML", recording, "<b>Ann</b>", 400),
        ("a name of 17 characters", recording, "A" * 17, 400),
        ("a name of spaces", recording, "   ", 400),
        ("no name", recording, "", 400),
        ("a name of broken UTF-8", recording, "\udcff", 400),
    ]
    before = {d: server.board(d) for d in (today, old)}
    # A case may name words its error must hold.
    for what, body, name, code, *reason in cases:
        query = quote(name, errors="surrogateescape") if name else ""
        status, headers, answer = server.request(
            "POST", "/api/games" + (f"?name={query}" if name else ""), body,
            {"Content-Type": "text/plain"})
        check(status == code and headers.get("Content-Type") == "application/json" and
              answer.startswith(b'{"error": ') and b"cannot be served" not in answer and
              b"/" not in answer and all(words.encode() in answer for words in reason),
              f"{what}: {code} with a JSON error ({status} {answer[:100]!r})")
    status, _, _ = server.request("POST", "/api/games?name=Ann", recording,
                                  {"Content-Type": "application/x-www-form-urlencoded"})
    check(status == 415, f"a recording sent as a form: 415 ({status})")
    check(all(server.board(d) == games for d, games in before.items()),
          "nothing of the bad input is stored")
    # A name's length is counted in characters, not bytes.
    status, answer = server.send(unsent, "é" * 16)
    check(status == 201, f"a name of 16 two-byte characters is kept ({status})")


def site_checks(server):
    for path, code, kind, cache in [
            ("/", 200, "text/html; charset=utf-8", "no-cache"),
            ("/sw.js", 200, "text/javascript; charset=utf-8", "no-cache"),
            ("/page.css", 200, "text/css; charset=utf-8", "no-cache"),
            ("/sub/a.wasm", 200, "application/wasm", "no-cache"),
            ("/inside.css", 200, "text/css; charset=utf-8", "no-cache"),
            ("/out.txt", 404, None, None),
            ("/../secret.txt", 404, None, None),
            ("/sub/../page.css", 404, None, None),
            ("/sub/..%2f..%2fsecret.txt", 404, None, None),
            ("/nothing.html", 404, None, None),
            ("/sub", 404, None, None)]:
        status, headers, body = server.request("GET", path)
        check(status == code and (kind is None or (headers.get("Content-Type") == kind and
                                                   headers.get("Cache-Control") == cache)),
              f"the site's {path}: {code} {kind or ''} ({status} {headers.get('Content-Type')})")
        if status == 200:
            check(headers.get("Cross-Origin-Opener-Policy") == "same-origin" and
                  headers.get("Cross-Origin-Embedder-Policy") == "require-corp",
                  f"the site's {path} isolated from other sites, for the page's shared memory")
            again, _, _ = server.request("GET", path, headers={"If-None-Match": headers["ETag"]})
            check(again == 304, f"the site's {path} again with its ETag: 304 ({again})")
    status, _, _ = server.request("POST", "/index.html", b"x", {"Content-Type": "text/plain"})
    check(status == 405, f"POST to the site: 405 ({status})")


def rate_limit_checks(server_binary, database_url, site, today):
    server = h.Server(server_binary, database_url, site, ["--max-per-minute", "2"], today=today)
    try:
        codes = [server.send(b"not a game", "Ann")[0] for _ in range(3)]
        check(codes == [400, 400, 429], f"the third send in a minute of two: 429 ({codes})")
    finally:
        server.stop()


if __name__ == "__main__":
    sys.exit(main())
