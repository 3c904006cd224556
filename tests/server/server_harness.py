"""What the score server's tests share: recordings of games a person could have played
(person_game, tests/tools/), replayed by the native program; a server started on a free port of
127.0.0.1 (SQLite or a PostgreSQL of the test's own), taking a day the test chooses as today; and
requests to it.

PostgreSQL refuses to run as root: as root the test runs it as the unprivileged user `nobody`,
with its data directory and its Unix socket in a temporary directory of its own, and no TCP
port at all, so that two copies of the suite never meet."""

import datetime
import http.client
import json
import os
import pwd
import re
import shutil
import signal
import subprocess
import tempfile
import time
from urllib.parse import quote

POSTGRES_BIN = "/usr/lib/postgresql/15/bin"


def utc_today():
    return datetime.datetime.now(datetime.timezone.utc).date()


def test_day(text):
    """The day a test takes as today: YYYY-MM-DD, or the UTC date's "today" or "tomorrow"."""
    if text in ("today", "tomorrow"):
        return utc_today() + datetime.timedelta(days=1 if text == "tomorrow" else 0)
    return datetime.date.fromisoformat(text)


def person_game(tool, path, date=None, seed=1, pointer="mouse", end="space"):
    """A person's game recorded to `path`: the day's game of `date`, or an ordinary one, with the
    mouse or by touch, ended with space a second or so after GAME OVER or by the final wait's
    own end. Gives the score the program printed."""
    command = [tool, "--record", path, "--seed", str(seed), "--pointer", pointer, "--end", end]
    if date is not None:
        command += ["--daily", date.isoformat()]
    out = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    return int(re.search(r"score (\d+)", out).group(1))


def replayed_score(plim, path):
    """The score that `plim --headless --script` gives for a recording."""
    out = subprocess.run([plim, "--headless", "--script", path], check=True,
                         capture_output=True, text=True).stdout
    return int(re.search(r"score (\d+)", out).group(1))


def replayed_events(plim, path):
    """The events of a recording's replay, from its trace."""
    with tempfile.TemporaryDirectory() as work:
        trace = os.path.join(work, "trace.jsonl")
        subprocess.run([plim, "--headless", "--script", path, "--trace", trace], check=True,
                       capture_output=True)
        return [json.loads(line) for line in open(trace)]


class Postgres:
    """A PostgreSQL server of the test's own, in a temporary directory; `hba`: lines of
    pg_hba.conf put before initdb's, which trust every local user."""

    def __init__(self, work, hba=()):
        self.dir = os.path.join(work, "postgres")
        os.mkdir(self.dir)
        self.user = None
        if os.geteuid() == 0:
            self.user = pwd.getpwnam("nobody")
            os.chown(self.dir, self.user.pw_uid, self.user.pw_gid)
            os.chmod(work, 0o755)
        data = os.path.join(self.dir, "data")
        self._run([f"{POSTGRES_BIN}/initdb", "-D", data, "-A", "trust", "-U", "plim",
                   "--no-sync", "-E", "UTF8"])
        if hba:
            rules = os.path.join(data, "pg_hba.conf")
            with open(rules) as given:
                trusted = given.read()
            with open(rules, "w") as out:
                out.write("".join(line + "\n" for line in hba) + trusted)
        self.server = subprocess.Popen(
            self._as_user([f"{POSTGRES_BIN}/postgres", "-D", data, "-k", self.dir, "-c",
                           "listen_addresses=", "-p", "5432"]),
            stdout=subprocess.DEVNULL, stderr=open(os.path.join(work, "postgres.log"), "w"))
        # Polled until it answers: it starts in a moment, or in a few seconds on a busy machine.
        deadline = time.monotonic() + 60
        while subprocess.run(self._psql("SELECT 1"), capture_output=True).returncode != 0:
            if self.server.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError("postgres did not start; see postgres.log")
            time.sleep(0.05)
        subprocess.run(self._psql("CREATE DATABASE plim"), check=True, capture_output=True)
        self.url = f"postgresql://plim@{self.dir.replace('/', '%2F')}/plim"

    def database(self, name):
        """The URL of a new, empty database of this server's."""
        subprocess.run(self._psql(f"CREATE DATABASE {name}"), check=True, capture_output=True)
        return self.url.rsplit("/", 1)[0] + "/" + name

    def sql(self, statements, database):
        """Runs SQL statements on one of this server's databases."""
        subprocess.run(self._psql(statements, database), check=True, capture_output=True)

    def _psql(self, sql, database="postgres"):
        return [f"{POSTGRES_BIN}/psql", "-h", self.dir, "-U", "plim", "-d", database, "-q",
                "-v", "ON_ERROR_STOP=1", "-c", sql]

    def _as_user(self, command):
        # setpriv runs the command itself in its place, so that signals reach it.
        return ["setpriv", f"--reuid={self.user.pw_uid}", f"--regid={self.user.pw_gid}",
                "--clear-groups", "--"] + command if self.user else command

    def _run(self, command):
        subprocess.run(self._as_user(command), check=True, capture_output=True)

    def stop(self):
        self.server.send_signal(signal.SIGINT)
        try:
            self.server.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.server.kill()
            self.server.wait()


class Database:
    """The database a test's servers share: `kind` is "sqlite" or "postgresql"."""

    def __init__(self, kind, work):
        self.postgres = Postgres(work) if kind == "postgresql" else None
        self.url = self.postgres.url if self.postgres else \
            "sqlite:" + os.path.join(work, "games.db")
        self.work = work

    def another(self, name):
        """The URL of a second, empty database of the same kind, called `name`."""
        return self.postgres.database(name) if self.postgres else \
            "sqlite:" + os.path.join(self.work, name + ".db")

    def stop(self):
        if self.postgres:
            self.postgres.stop()


class Server:
    """plim-server on a free port of `host` (127.0.0.1 unless given; an IPv6 address without
    brackets), taking `today` as today where it is given; `prefix`: a command that runs it, such
    as prlimit. Its log (standard error, a line for each request) goes to a file, so that a
    server of many requests never waits on a full pipe."""

    def __init__(self, binary, database_url, site, extra=(), today=None, host="127.0.0.1",
                 prefix=()):
        today_option = ["--today", today.isoformat()] if today else []
        self.host = host
        listen = f"[{host}]:0" if ":" in host else f"{host}:0"
        self.log_file = tempfile.TemporaryFile(mode="w+")
        self.process = subprocess.Popen(
            [*prefix, binary, "--listen", listen, "--site", site, "--database", database_url,
             *today_option, *extra],
            stdout=subprocess.PIPE, stderr=self.log_file, text=True)
        line = self.process.stdout.readline()
        match = re.search(r"listening on " + re.escape(listen[:-1]) + r"(\d+)", line)
        if not match:
            raise RuntimeError("plim-server did not start: " + line + self.log())
        self.port = int(match.group(1))

    def log(self):
        """What the server has written to its log so far."""
        self.log_file.seek(0)
        return self.log_file.read()

    def request(self, method, path, body=None, headers=None):
        """(status, headers, body bytes)."""
        connection = http.client.HTTPConnection(self.host, self.port, timeout=60)
        try:
            connection.request(method, path, body=body, headers=headers or {})
            response = connection.getresponse()
            return response.status, dict(response.getheaders()), response.read()
        finally:
            connection.close()

    def send(self, recording, name="Tester", content_type="text/plain"):
        """POST /api/games: (status, the JSON answer)."""
        status, _, body = self.request("POST", "/api/games?name=" + quote(name), recording,
                                       {"Content-Type": content_type})
        return status, json.loads(body)

    def board(self, date, limit=100):
        status, _, body = self.request("GET", f"/api/days/{date}?limit={limit}")
        assert status == 200, (status, body)
        return json.loads(body)["games"]

    def stop(self):
        self.process.send_signal(signal.SIGTERM)
        self.process.wait(timeout=30)

    def kill(self):
        self.process.kill()
        self.process.wait()


class Work:
    """A temporary directory for one test, removed at the end unless PLIM_SERVER_WORK keeps it."""

    def __enter__(self):
        self.dir = tempfile.mkdtemp(prefix="plim-server-test-")
        return self.dir

    def __exit__(self, *exc):
        if not os.environ.get("PLIM_SERVER_WORK"):
            shutil.rmtree(self.dir, ignore_errors=True)
