"""The score server's figures: games verified a second per core, and the latency of a send
(median, 99th percentile) with 50 clients sending at once, with SQLite and with PostgreSQL.

Each send is a whole day's game of the simulated player, replayed by the server in full. The
servers and the PostgreSQL are the tests' own (tests/server/server_harness.py): free ports,
temporary directories."""

import http.client
import os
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


def cpu_seconds(pid):
    """The user and system time a process has used."""
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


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


def measure(server, recording):
    """One database's figures."""
    pid = server.process.pid
    cpu_before = cpu_seconds(pid)
    start = time.perf_counter()
    for n in range(SEQUENTIAL_SENDS):
        send(server.port, recording, f"one{n}")
    sequential_s = time.perf_counter() - start
    sequential_cpu = cpu_seconds(pid) - cpu_before

    latencies = []
    lock = threading.Lock()
    barrier = threading.Barrier(CLIENTS)

    def client(number):
        barrier.wait()
        mine = [send(server.port, recording, f"c{number}x{k}") for k in range(SENDS_EACH)]
        with lock:
            latencies.extend(mine)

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
        "p99_ms": 1000 * latencies[max(0, int(len(latencies) * 0.99) - 1)],
        "sends": len(latencies),
    }


def server_figures(plim, server_binary):
    """{"sqlite": figures, "postgresql": figures}."""
    figures = {}
    with h.Work() as work:
        site = os.path.join(work, "site")
        os.mkdir(site)
        path = os.path.join(work, "today.rec")
        h.make_recording(plim, path, h.utc_today())
        recording = open(path, "rb").read()
        for kind in ("sqlite", "postgresql"):
            database = h.Database(kind, work)
            try:
                server = h.Server(server_binary, database.url, site, ["--max-per-minute", "0"])
                try:
                    figures[kind] = measure(server, recording)
                finally:
                    server.stop()
            finally:
                database.stop()
    return figures


if __name__ == "__main__":
    for kind, values in server_figures(*sys.argv[1:3]).items():
        print(kind, {k: round(v, 1) for k, v in values.items()})
