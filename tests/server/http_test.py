#!/usr/bin/env python3
"""The score server's HTTP side against servers on 127.0.0.1 (and ::1 where the machine has it),
with SQLite, as an attacker and a reverse proxy would try it: 1,000 idle and 100 slow connections
held while a new client is answered; headers of 100 MB on 4 connections while the server stays
small; each request bounded (headers, body, their deadlines, an idle connection's);
Content-Length with Transfer-Encoding, a body that ends early, a bad chunk and an encoded body
refused; pipelined requests answered in order; each answer one segment, on a socket with
TCP_NODELAY; accepting at the open-file limit without spinning; the bodies held at once bounded;
X-Forwarded-For from a trusted proxy only, an IPv6 /64 counted as one address; a log line for
each request; PostgreSQL's password from a password file (where PostgreSQL is installed). The
server takes DAY as today.

Every wait is on the server's answers or its closing of a connection; the only fixed spans are
where a check is that nothing happens for a while, each said where it is.

Usage: http_test.py PLIM PLIM_SERVER PERSON_GAME sqlite DAY
"""

import ctypes
import os
import re
import resource
import select
import socket
import struct
import subprocess
import sys
import threading
import time

from urllib.parse import quote

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import server_harness as h  # noqa: E402

failures = []
IDLE = 1000
SLOW = 100
ANSWER_BOUND_S = 2.0  # generous for a loaded 2-core machine; the 200 ms goal is `make bench`'s
HEADER_FLOOD = 100 * 1024 * 1024
FLOOD_CONNECTIONS = 4
RSS_BOUND_KB = 100 * 1024
# The server's own deadlines (http_connection.cpp), which the answers below must keep to.
HEADER_S = 10
BODY_S = 30
IDLE_S = 5


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)


def connect(server, source=None):
    """A connection to the server, from the loopback address `source` where given."""
    return socket.create_connection((server.host, server.port), timeout=120,
                                    source_address=(source, 0) if source else None)


def read_answer(connection, buffer=b""):
    """One answer read from the connection: (status, headers, body, what came after it), or
    (None, ...) when the connection ended first. HEAD's answers have no body."""
    while b"\r\n\r\n" not in buffer:
        more = connection.recv(65536)
        if not more:
            return None, {}, b"", buffer
        buffer += more
    head, _, rest = buffer.partition(b"\r\n\r\n")
    lines = head.decode("latin-1").split("\r\n")
    headers = {k.strip().lower(): v.strip() for k, _, v in (l.partition(":") for l in lines[1:])}
    length = int(headers.get("content-length", "0"))
    while len(rest) < length:
        more = connection.recv(65536)
        if not more:
            break
        rest += more
    return int(lines[0].split()[1]), headers, rest[:length], rest[length:]


def answer_to(server, raw, shut=False):
    """The answer to raw bytes sent on a new connection (its write side shut after them)."""
    with connect(server) as connection:
        connection.sendall(raw)
        if shut:
            connection.shutdown(socket.SHUT_WR)
        status, headers, body, _ = read_answer(connection)
        return status, headers, body


def closed_by_server(connection):
    """Whether the server closed the connection: blocks until it does or sends something."""
    try:
        return connection.recv(1) == b""
    except ConnectionResetError:
        return True


def is_open(connection):
    """Whether the connection is still open and quiet, without waiting: nothing to read, not
    even its end."""
    poll = select.poll()
    poll.register(connection, select.POLLIN)
    return not poll.poll(0)


def rss_kb(pid):
    with open(f"/proc/{pid}/status") as status:
        return int(re.search(r"VmRSS:\s+(\d+) kB", status.read()).group(1))


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def post_game(recording, name):
    return (f"POST /api/games?name={name} HTTP/1.1\r\nHost: x\r\nContent-Type: text/plain\r\n"
            f"Content-Length: {len(recording)}\r\n\r\n").encode() + recording


def sanitized(binary):
    """Whether the binary was built with the sanitizers, which slow the replays and hold memory
    of their own."""
    with open(binary, "rb") as content:
        return b"__asan_init" in content.read()


def replay_seconds(server):
    """The replay's time the server logged for the first game sent, 0 when there is none."""
    found = re.search(r"POST /api/games 201 [\d.]+ ms \(replay ([\d.]+) ms\)", server.log())
    return float(found.group(1)) / 1000 if found else 0.0


def timed(what):
    start = time.monotonic()
    result = what()
    return result, time.monotonic() - start


def held_connections_checks(server, recording, slowed):
    """1,000 idle and 100 slow connections (a byte every 5 s) held while a new client's GET and a
    game's POST are answered; the slow ones then get 408 at their headers' deadline."""
    idle = [connect(server) for _ in range(IDLE)]
    slow = [connect(server) for _ in range(SLOW)]
    opened = time.monotonic()
    trickled = b"GET / HTTP/1.1\r\nHost: x\r\n"
    stop = threading.Event()

    def trickle():
        at = 0
        while not stop.is_set() and at < len(trickled):
            for connection in slow:
                try:
                    connection.send(trickled[at:at + 1])
                except OSError:
                    pass
            at += 1
            stop.wait(5)

    trickler = threading.Thread(target=trickle)
    trickler.start()
    try:
        (status, _, _), get_s = timed(
            lambda: answer_to(server, b"GET / HTTP/1.1\r\nHost: x\r\n\r\n"))
        check(status == 200 and get_s < ANSWER_BOUND_S,
              f"with {IDLE} idle and {SLOW} slow connections a new GET is answered in "
              f"{get_s * 1000:.0f} ms ({status})")
        (status, _, body), post_s = timed(lambda: answer_to(server, post_game(recording, "Held")))
        # The sanitizers slow the replay itself some twentyfold, not the wait for it.
        replay_s = replay_seconds(server) if slowed else 0.0
        check(status == 201 and post_s - replay_s < ANSWER_BOUND_S,
              f"and a game's POST in {post_s * 1000:.0f} ms ({status} {body[:80]!r})" +
              (f", of which the replay under the sanitizers {replay_s * 1000:.0f} ms"
               if slowed else ""))
        if time.monotonic() - opened < IDLE_S:
            still = sum(is_open(c) for c in idle + slow)
            check(still == IDLE + SLOW, f"all {IDLE + SLOW} held meanwhile ({still} open)")
        else:
            print(f"the held connections' count not checked: opening them and the answers took "
                  f"{time.monotonic() - opened:.1f} s, past the {IDLE_S} s an idle one is kept")
        # The slow ones' headers are not done by their deadline: 408 and closed.
        answers = [read_answer(c)[0] for c in slow]
        waited = time.monotonic() - opened
        check(answers == [408] * SLOW and waited >= HEADER_S - 1,
              f"the slow connections are answered 408 at the headers' deadline, "
              f"{waited:.1f} s after they opened ({sorted(set(map(str, answers)))})")
        check(all(closed_by_server(c) for c in idle), "the idle ones are closed")
    finally:
        stop.set()
        trickler.join()
        for connection in idle + slow:
            connection.close()


def header_flood_checks(server, slowed):
    """4 connections sending 100 MB of header lines each: cut off after 16 KiB, with the
    server's resident memory under 100 MB all the while."""
    line = b"X-Filler: " + b"f" * 88 + b"\r\n"
    chunk = line * 10000
    sent = [0] * FLOOD_CONNECTIONS

    def flood(number):
        try:
            with connect(server) as connection:
                connection.sendall(b"GET / HTTP/1.1\r\nHost: x\r\n")
                while sent[number] < HEADER_FLOOD:
                    connection.sendall(chunk)
                    sent[number] += len(chunk)
        except OSError:
            pass

    threads = [threading.Thread(target=flood, args=(n,)) for n in range(FLOOD_CONNECTIONS)]
    for thread in threads:
        thread.start()
    # The sanitizers' own memory is left out: what the floods may add is counted from before.
    before = rss_kb(server.process.pid) if slowed else 0
    largest = 0
    while any(t.is_alive() for t in threads):
        largest = max(largest, rss_kb(server.process.pid))
        time.sleep(0.01)  # a sample of the memory each 10 ms while the floods last
    for thread in threads:
        thread.join()
    check(largest - before < RSS_BOUND_KB and all(s < HEADER_FLOOD for s in sent),
          f"{FLOOD_CONNECTIONS} connections of {HEADER_FLOOD >> 20} MB of headers each are cut "
          f"off after {max(sent) >> 20} MB at most; the server's memory at most "
          f"{largest >> 10} MB" +
          (f", {before >> 10} MB before, under the sanitizers" if slowed else ""))
    status, headers, body = answer_to(server, b"GET / HTTP/1.1\r\nHost: x\r\n" + line * 170 +
                                      b"\r\n")
    check(status == 431 and headers.get("connection") == "close" and b'"error"' in body,
          f"headers of 17 KiB in short lines: 431 and closed ({status})")


def refusal_checks(server):
    cases = [
        ("Content-Length with Transfer-Encoding",
         b"POST /api/games?name=A HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n"
         b"Transfer-Encoding: chunked\r\n\r\n0\r\n\r\n", False, 400),
        ("Transfer-Encoding with Content-Length",
         b"POST /api/games?name=A HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n"
         b"Content-Length: 5\r\n\r\n0\r\n\r\n", False, 400),
        ("a Transfer-Encoding other than chunked",
         b"POST /api/games?name=A HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: gzip\r\n\r\nxx",
         False, 400),
        ("a body that ends before its length",
         b"POST /api/games?name=A HTTP/1.1\r\nHost: x\r\nContent-Type: text/plain\r\n"
         b"Content-Length: 1000\r\n\r\n0.0 move 1 1\n", True, 400),
        ("a bad chunk",
         b"POST /api/games?name=A HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"
         b"zz\r\nabc\r\n0\r\n\r\n", False, 400),
        ("chunks that end early",
         b"POST /api/games?name=A HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"
         b"100\r\nabc", True, 400),
        ("a length over 1 MiB",
         b"POST /api/games?name=A HTTP/1.1\r\nHost: x\r\nContent-Length: 1048577\r\n\r\n",
         True, 413),
        ("chunks over 1 MiB",
         b"POST /api/games?name=A HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n" +
         (b"10000\r\n" + b"a" * 0x10000 + b"\r\n") * 17 + b"0\r\n\r\n", False, 413),
        ("a gzip body",
         b"POST /api/games?name=A HTTP/1.1\r\nHost: x\r\nContent-Type: text/plain\r\n"
         b"Content-Encoding: gzip\r\nContent-Length: 2\r\n\r\nxx", False, 415),
    ]
    for what, raw, shut, code in cases:
        status, headers, body = answer_to(server, raw, shut)
        check(status == code and headers.get("content-type") == "application/json" and
              body.startswith(b'{"error": '),
              f"{what}: {code} with a JSON error ({status} {body[:60]!r})")
    with connect(server) as connection:
        connection.sendall(cases[0][1] + b"GET / HTTP/1.1\r\nHost: x\r\n\r\n")
        status, headers, _, _ = read_answer(connection)
        check(status == 400 and headers.get("connection") == "close" and
              closed_by_server(connection),
              "after Content-Length with Transfer-Encoding the connection is closed, "
              "nothing after it read as a request")


def body_budget_checks(server, recording):
    """Bodies of 1 MiB announced on many connections at once: each takes its share of what the
    server holds for bodies as its headers are read, told by `100 Continue`. One address may hold
    16 MiB of them, its next is answered 429 at once while another address's game is still kept;
    many addresses (loopback has them all) together hold the server's 256 MiB, and the next is
    answered 503 at once; the shares come back as they are answered."""
    head = (b"POST /api/games?name=A HTTP/1.1\r\nHost: x\r\nContent-Type: text/plain\r\n"
            b"Expect: 100-continue\r\nContent-Length: 1048576\r\n\r\n")
    held, refused = [], []

    def announce(source):
        """Announces bodies from `source` until one is refused; that refusal's status."""
        while len(held) < 400:
            connection = connect(server, source)
            connection.sendall(head)
            status, _, body, _ = read_answer(connection)
            if status != 100:
                refused.append(connection)
                return status, body, len(held)
            held.append(connection)
        return None, b"", len(held)

    try:
        status, body, one_address = announce("127.0.0.1")
        check(12 <= one_address <= 16 and status == 429 and b'"error"' in body,
              f"bodies of 1 MiB announced at once from one address: {one_address} go on, the "
              f"next is answered {status} at once")
        with connect(server, "127.0.0.2") as other:
            other.sendall(post_game(recording, "Other"))
            kept, _, _, _ = read_answer(other)
        check(kept == 201, f"meanwhile another address's game is kept ({kept})")
        for last in range(3, 60):
            status, body, _ = announce(f"127.0.0.{last}")
            if status != 429:
                break
        check(200 <= len(held) <= 256 and status == 503 and b'"error"' in body,
              f"bodies announced from {last - 1} addresses: {len(held)} go on, the next is "
              f"answered {status} at once")
        answers = []
        for connection in held:
            connection.shutdown(socket.SHUT_WR)
            answers.append(read_answer(connection)[0])
        check(answers == [400] * len(held), "each then ended early is answered 400")
        status, _, body = answer_to(server, post_game(recording, "After"))
        check(status == 409, f"and their shares are back: a game sent then is answered ({status}, "
              f"the copy of the one kept)")
    finally:
        for connection in held + refused:
            connection.close()


def pipelining_checks(server, today):
    with connect(server) as connection:
        connection.sendall(f"GET /api/days/{today}?limit=3 HTTP/1.1\r\nHost: x\r\n\r\n"
                           "HEAD / HTTP/1.1\r\nHost: x\r\n\r\n"
                           "GET /api/games/999999 HTTP/1.1\r\nHost: x\r\n\r\n".encode())
        rest, answers, lengths = b"", [], []
        for method in ("GET", "HEAD", "GET"):
            status, headers, body, rest = read_answer(connection,
                                                      rest) if method == "GET" else \
                read_head_answer(connection, rest)
            answers.append((status, body[:9]))
            lengths.append(headers.get("content-length"))
    check(answers == [(200, b'{"date": '), (200, b""), (404, b'{"error":')] and
          lengths[1] == "15",
          f"3 pipelined requests get 3 answers in order, HEAD's with the length of / and no "
          f"body ({answers} {lengths})")


def read_head_answer(connection, buffer):
    """The answer to HEAD: headers only, whatever length they name."""
    while b"\r\n\r\n" not in buffer:
        buffer += connection.recv(65536)
    head, _, rest = buffer.partition(b"\r\n\r\n")
    lines = head.decode("latin-1").split("\r\n")
    headers = {k.strip().lower(): v.strip() for k, _, v in (l.partition(":") for l in lines[1:])}
    return int(lines[0].split()[1]), headers, b"", rest


TCP_INFO_DATA_SEGS_IN = 152  # struct tcp_info's tcpi_data_segs_in (Linux 4.6 on)


def data_segments_in(connection):
    info = connection.getsockopt(socket.IPPROTO_TCP, socket.TCP_INFO, 256)
    return struct.unpack_from("I", info, TCP_INFO_DATA_SEGS_IN)[0]


def server_socket_nodelay(server, client):
    """TCP_NODELAY of the server's end of `client`'s connection, read on a copy of the server's
    descriptor (pidfd_getfd), or why it cannot be read."""
    libc = ctypes.CDLL(None, use_errno=True)
    pidfd_getfd = 438  # x86-64 and most others
    try:
        pidfd = os.pidfd_open(server.process.pid)
    except OSError as error:
        return None, f"pidfd_open: {error}"
    try:
        wanted = client.getsockname()
        for name in os.listdir(f"/proc/{server.process.pid}/fd"):
            try:
                if not os.readlink(f"/proc/{server.process.pid}/fd/{name}").startswith("socket:"):
                    continue
            except OSError:
                continue
            copy = libc.syscall(pidfd_getfd, pidfd, int(name), 0)
            if copy < 0:
                return None, f"pidfd_getfd: {os.strerror(ctypes.get_errno())}"
            with socket.socket(fileno=copy) as theirs:
                try:
                    if theirs.getpeername() == wanted:
                        return theirs.getsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY), None
                except OSError:
                    pass
        return None, "the server's end of the connection is not found"
    finally:
        os.close(pidfd)


def one_segment_checks(server, today):
    """On a reused connection each answer comes in one segment (headers and body in one write),
    read from the client's TCP_INFO; and the server's socket has TCP_NODELAY, read on a copy of
    its descriptor."""
    request = f"GET /api/days/{today} HTTP/1.1\r\nHost: x\r\n\r\n".encode()
    with connect(server) as connection:
        connection.sendall(request)
        status, _, _, rest = read_answer(connection)
        segments = []
        for _ in range(3):
            before = data_segments_in(connection)
            connection.sendall(request)
            status, _, body, rest = read_answer(connection, rest)
            segments.append(data_segments_in(connection) - before)
        check(status == 200 and segments == [1, 1, 1] and body,
              f"on a reused connection each answer of {len(body)} bytes of body comes in one "
              f"segment ({segments})")
        nodelay, why = server_socket_nodelay(server, connection)
        if why:
            print(f"skipped: TCP_NODELAY of the server's socket cannot be read here: {why}")
        else:
            check(nodelay != 0, f"the server's socket has TCP_NODELAY ({nodelay})")


def deadline_checks(server):
    """The headers' and the body's deadlines and the idle connection's, each waited for on the
    server's answer or its closing, at once on connections of their own."""
    results = {}

    def header_deadline():
        with connect(server) as connection:
            start = time.monotonic()
            connection.sendall(b"GET / HTTP/1.1\r\nHost: x\r\n")
            status = read_answer(connection)[0]
            results["headers"] = (status, time.monotonic() - start)

    def body_deadline():
        with connect(server) as connection:
            start = time.monotonic()
            connection.sendall(b"POST /api/games?name=A HTTP/1.1\r\nHost: x\r\n"
                               b"Content-Length: 100\r\n\r\n0.0")
            status = read_answer(connection)[0]
            results["body"] = (status, time.monotonic() - start)

    def idle_deadline():
        with connect(server) as connection:
            connection.sendall(b"GET / HTTP/1.1\r\nHost: x\r\n\r\n")
            status, _, _, _ = read_answer(connection)
            start = time.monotonic()
            closed = closed_by_server(connection)
            results["idle"] = (status if closed else None, time.monotonic() - start)

    threads = [threading.Thread(target=f) for f in (header_deadline, body_deadline, idle_deadline)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    for what, code, deadline in [("headers", 408, HEADER_S), ("body", 408, BODY_S),
                                 ("idle", 200, IDLE_S)]:
        status, waited = results[what]
        check(status == code and deadline - 1 <= waited < deadline + 15,
              f"the {what}' deadline of {deadline} s: "
              f"{'closed' if what == 'idle' else code} after {waited:.1f} s ({status})")


def forwarded_for_checks(server_binary, database_url, site, today):
    """X-Forwarded-For changes nothing from an untrusted peer; from a trusted proxy its
    rightmost untrusted entry is the client, and an IPv6 /64 is one client."""
    def codes(server, senders):
        out = []
        for forwarded in senders:
            status, _, _ = server.request("POST", "/api/games?name=A", b"not a game",
                                          {"Content-Type": "text/plain",
                                           "X-Forwarded-For": forwarded})
            out.append(status)
        return out

    server = h.Server(server_binary, database_url, site, ["--max-per-minute", "2"], today=today)
    try:
        got = codes(server, ["198.51.100.1", "198.51.100.2", "198.51.100.3"])
        check(got == [400, 400, 429],
              f"X-Forwarded-For from an untrusted peer changes nothing: one client ({got})")
    finally:
        server.stop()
    server = h.Server(server_binary, database_url, site,
                      ["--max-per-minute", "2", "--trusted-proxy", "127.0.0.1",
                       "--trusted-proxy", "10.0.0.1"], today=today)
    try:
        got = codes(server, ["198.51.100.1", "198.51.100.2", "6.6.6.6, 198.51.100.1",
                             "198.51.100.1, 10.0.0.1", "198.51.100.2",
                             "2001:db8:1:2::1", "2001:db8:1:2::2", "2001:db8:1:2:ffff::3",
                             "2001:db8:1:3::1"])
        check(got == [400, 400, 400, 429, 400, 400, 400, 429, 400],
              f"from a trusted proxy the rightmost entry not a trusted proxy is the client, an "
              f"IPv6 /64 one client ({got})")
    finally:
        server.stop()


def open_file_limit_checks(server_binary, database_url, site, today):
    """At its open-file limit the server waits to accept rather than spin, and serves again
    once connections close."""
    if sanitized(server_binary):
        print("skipped: the open-file limit under the sanitizers, whose own checks of memory "
              "take a file descriptor each, and so fail there")
        return
    limit = 48
    server = h.Server(server_binary, database_url, site, today=today,
                      prefix=["prlimit", f"--nofile={limit}:{limit}", "--"])
    held = []
    try:
        for _ in range(2 * limit):
            held.append(connect(server))
        before = cpu_seconds(server.process.pid)
        time.sleep(1)  # nothing should happen for this second but a few tries to accept
        busy = cpu_seconds(server.process.pid) - before
        check(busy < 0.2, f"at the open-file limit the server does not spin: {busy:.2f} s of "
                          "processor time in a second")
        for connection in held:
            connection.close()
        held = []
        status, _, _ = server.request("GET", "/")
        check(status == 200, f"once connections close it serves again ({status})")
    finally:
        for connection in held:
            connection.close()
        server.stop()


def log_checks(server, today):
    server.request("GET", f"/api/days/{today}?limit=2")
    log = server.log()
    game = re.search(r"plim-server: POST /api/games 201 [\d.]+ ms \(replay [\d.]+ ms\)\n", log)
    board = re.search(rf"plim-server: GET /api/days/{today} 200 [\d.]+ ms\n", log)
    check(game is not None and board is not None,
          "a log line for each request: method, path, status, milliseconds, and a game's "
          f"replay: {game.group(0).strip() if game else None!r} "
          f"{board.group(0).strip() if board else None!r}")
    check("name=" not in log and "127.0.0.1" not in log and "Held" not in log and
          "limit=" not in log, "the log names no query, no name and no address")


def ipv6_checks(server_binary, database_url, site, today):
    try:
        with socket.socket(socket.AF_INET6) as probe:
            probe.bind(("::1", 0))
    except OSError as error:
        print(f"skipped: the machine has no IPv6 loopback ({error})")
        return
    server = h.Server(server_binary, database_url, site, today=today, host="::1")
    try:
        status, _, _ = server.request("GET", "/")
        check(status == 200, f"--listen [::1]:PORT serves on ::1 ({status})")
    finally:
        server.stop()
    server = h.Server(server_binary, database_url, site, today=today, host="::")
    try:
        answers = []
        for client in ("::1", "127.0.0.1"):
            server.host = client
            answers.append(server.request("GET", "/")[0])
        check(answers == [200, 200], f"--listen [::]:PORT serves on ::1 and 127.0.0.1 ({answers})")
    finally:
        server.stop()


def passfile_checks(server_binary, work, site, today):
    """PostgreSQL with a password, given in a password file of libpq's that the URL names
    (passfile=), none on the command line: the server connects with it, and is refused without
    it."""
    if not os.path.exists(f"{h.POSTGRES_BIN}/postgres"):
        print(f"skipped: a password file for PostgreSQL, as {h.POSTGRES_BIN} has no postgres")
        return
    postgres = h.Postgres(work, hba=["local all player scram-sha-256"])
    try:
        postgres.sql("CREATE ROLE player LOGIN PASSWORD 'board secret'", "postgres")
        postgres.sql("CREATE DATABASE boards OWNER player", "postgres")
        passfile = os.path.join(work, "pgpass")
        with open(passfile, "w") as out:
            out.write("*:*:boards:player:board secret\n")
        os.chmod(passfile, 0o600)
        url = f"postgresql://player@{postgres.dir.replace('/', '%2F')}/boards"
        # No password file of the user's own either.
        without = subprocess.run(
            [server_binary, "--listen", "127.0.0.1:0", "--site", site, "--database", url],
            capture_output=True, text=True, timeout=60,
            env=dict(os.environ, HOME=work, PGPASSFILE=os.path.join(work, "none")))
        check(without.returncode != 0 and "password" in without.stderr,
              f"PostgreSQL with a password and no password file: refused "
              f"({without.returncode}: {without.stderr.strip()[:100]!r})")
        server = h.Server(server_binary, f"{url}?passfile={quote(passfile, safe='')}", site,
                          today=today)
        try:
            status, _, _ = server.request("GET", f"/api/days/{today}")
            check(status == 200, f"with passfile= in the URL it connects and serves ({status})")
        finally:
            server.stop()
    finally:
        postgres.stop()


def main():
    plim, server_binary, person_game, kind, day = sys.argv[1:6]
    today = h.test_day(day)
    print(f"the server's today: {today}")
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    if soft < 4 * (IDLE + SLOW):
        resource.setrlimit(resource.RLIMIT_NOFILE, (min(hard, 4 * (IDLE + SLOW)), hard))
    with h.Work() as work:
        database = h.Database(kind, work)
        site = os.path.join(work, "site")
        os.mkdir(site)
        with open(os.path.join(site, "index.html"), "w") as out:
            out.write("<!doctype html>")
        recordings = []  # two games, as a game sent twice is refused as a copy
        for seed in (1, 2):
            path = os.path.join(work, f"today{seed}.rec")
            h.person_game(person_game, path, today, seed=seed)
            recordings.append(open(path, "rb").read())
        server = h.Server(server_binary, database.url, site, ["--max-per-minute", "0"],
                          today=today)
        try:
            deadlines = threading.Thread(target=deadline_checks, args=(server,))
            deadlines.start()
            slowed = sanitized(server_binary)
            held_connections_checks(server, recordings[0], slowed)
            header_flood_checks(server, slowed)
            refusal_checks(server)
            body_budget_checks(server, recordings[1])
            pipelining_checks(server, today)
            one_segment_checks(server, today)
            log_checks(server, today)
            deadlines.join()
            forwarded_for_checks(server_binary, database.url, site, today)
            open_file_limit_checks(server_binary, database.url, site, today)
            ipv6_checks(server_binary, database.url, site, today)
            passfile_checks(server_binary, work, site, today)
        finally:
            server.stop()
            check(server.process.returncode == 0,
                  f"SIGTERM stops the server cleanly ({server.process.returncode})")
            database.stop()
    print(f"{len(failures)} failed" if failures else "all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
