"""The score server's figures: games verified a second per core, the latency of a send (median,
99th percentile) with 50 clients sending at once, and the latency of a new client's GET and POST
while 1,000 idle and 100 slow connections are held, with SQLite and with PostgreSQL.

Each send is a whole day's game of a person, as person_game (tests/tools/) plays it, each of
another seed, so that none is a copy of another; the server replays each in full. The servers
and the PostgreSQL are the tests' own (tests/server/server_harness.py): free ports, temporary
directories."""

import concurrent.futures
import http.client
import os
import resource
import socket
import statistics
import sys
import threading
import time

BENCH_DIR = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(BENCH_DIR), "tests", "server"))
import server_harness as h  # noqa: E402

SEQUENTIAL_SENDS = 40
CLIENTS = 50
SENDS_EACH = 6
IDLE = 1000
SLOW = 100
HELD_ROUNDS = 3
HELD_REQUESTS = 10  # a GET and a POST each, a round


def cpu_seconds(pid):
    """The user and system time a process has used."""
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def percentile(values, share):
    ordered = sorted(values)
    return ordered[max(0, int(len(ordered) * share) - 1)]


def send(port, recording, name):
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=120)
    try:
        start = time.perf_counter()
        connection.request("POST", f"/api/games?name={name}", recording,
                           {"Content-Type": "text/plain"})
        response = connection.getresponse()
        response.read()
        elapsed = time.perf_counter() - start
    finally:
        connection.close()
    if response.status != 201:
        raise RuntimeError(f"a send was answered {response.status}")
    return elapsed


def measure(server, games):
    """One database's figures; `games` is an iterator of recordings, each sent once."""
    pid = server.process.pid
    cpu_before = cpu_seconds(pid)
    start = time.perf_counter()
    for n in range(SEQUENTIAL_SENDS):
        send(server.port, next(games), f"one{n}")
    sequential_s = time.perf_counter() - start
    sequential_cpu = cpu_seconds(pid) - cpu_before

    latencies = []
    lock = threading.Lock()
    barrier = threading.Barrier(CLIENTS)

    def client(number):
        barrier.wait()
        mine = [send(server.port, recording, f"c{number}x{k}") for k, recording in
                enumerate(mine_to_send[number])]
        with lock:
            latencies.extend(mine)

    mine_to_send = [[next(games) for _ in range(SENDS_EACH)] for _ in range(CLIENTS)]
    cpu_before = cpu_seconds(pid)
    start = time.perf_counter()
    threads = [threading.Thread(target=client, args=(n,)) for n in range(CLIENTS)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    busy_s = time.perf_counter() - start
    busy_cpu = cpu_seconds(pid) - cpu_before
    latencies.sort()
    return {
        "sequential_per_s": SEQUENTIAL_SENDS / sequential_s,
        "per_cpu_s": SEQUENTIAL_SENDS / sequential_cpu,
        "busy_per_s": len(latencies) / busy_s,
        "busy_per_cpu_s": len(latencies) / busy_cpu,
        "median_ms": 1000 * statistics.median(latencies),
        "p99_ms": 1000 * percentile(latencies, 0.99),
        "sends": len(latencies),
        **held_latency(server, games),
    }


def held_latency(server, games):
    """A new client's GET of the site and POST of a game, each timed from its connection to its
    whole answer, while IDLE connections that send nothing and SLOW ones that have sent a byte
    of their headers are held; a new set of them each round, within the server's deadline for
    headers."""
    gets, posts = [], []

    def timed(method, path, body=None):
        start = time.perf_counter()
        connection = http.client.HTTPConnection("127.0.0.1", server.port, timeout=120)
        try:
            connection.request(method, path, body, {"Content-Type": "text/plain"})
            response = connection.getresponse()
            response.read()
        finally:
            connection.close()
        if response.status not in (200, 201):
            raise RuntimeError(f"{method} {path} was answered {response.status}")
        return time.perf_counter() - start

    for round_number in range(HELD_ROUNDS):
        held = [socket.create_connection(("127.0.0.1", server.port)) for _ in range(IDLE + SLOW)]
        try:
            for connection in held[IDLE:]:
                connection.sendall(b"G")
            for k in range(HELD_REQUESTS):
                gets.append(timed("GET", "/"))
                posts.append(timed("POST", f"/api/games?name=held{round_number}x{k}",
                                   next(games)))
        finally:
            for connection in held:
                connection.close()
    return {
        "held_get_median_ms": 1000 * statistics.median(gets),
        "held_get_max_ms": 1000 * max(gets),
        "held_post_median_ms": 1000 * statistics.median(posts),
        "held_post_max_ms": 1000 * max(posts),
    }


def person_games(person_game, work, count):
    """`count` of today's games of a person, each of its own seed."""
    def play(seed):
        path = os.path.join(work, f"game{seed}.rec")
        h.person_game(person_game, path, h.utc_today(), seed=seed)
        with open(path, "rb") as recording:
            return recording.read()

    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count()) as pool:
        return list(pool.map(play, range(1, count + 1)))


def server_figures(server_binary, person_game):
    """{"sqlite": figures, "postgresql": figures}."""
    _, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    figures = {}
    each = SEQUENTIAL_SENDS + CLIENTS * SENDS_EACH + HELD_ROUNDS * HELD_REQUESTS
    with h.Work() as work:
        site = os.path.join(work, "site")
        os.mkdir(site)
        with open(os.path.join(site, "index.html"), "w") as out:
            out.write("<!doctype html>")
        games = person_games(person_game, work, each)
        for kind in ("sqlite", "postgresql"):
            database = h.Database(kind, work)
            try:
                server = h.Server(server_binary, database.url, site, ["--max-per-minute", "0"])
                try:
                    figures[kind] = measure(server, iter(games))
                finally:
                    server.stop()
            finally:
                database.stop()
    return figures


if __name__ == "__main__":
    for kind, values in server_figures(*sys.argv[1:3]).items():
        print(kind, {k: round(v, 1) for k, v in values.items()})
