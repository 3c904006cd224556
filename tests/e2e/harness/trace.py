"""The game's trace (JSON Lines, one event a line, written as the game goes), read whole or
followed while the game runs: the tests know where a game is only from it. Beside the program's
events a real-time host writes its own ("host": true): the machine frozen and thawed, the
program's wait for a key without a time limit. A replay has none of them: whatever compares a
trace with another's takes the program's events alone (program_events)."""

import json
import time

from harness.session import HANG

POLL_INTERVAL = 0.005  # seconds between looks at a growing trace


def read_trace(path):
    with open(path) as f:
        return [json.loads(line) for line in f if line.strip()]


def is_host_event(event):
    """Whether the event is the host's own, not the program's."""
    return event.get("host", False)


def program_events(events):
    """The program's events among `events`: what a replay of the run gives again."""
    return [e for e in events if not is_host_event(e)]


def is_phase(name):
    return lambda e: e["ev"] == "phase" and e["name"] == name


def is_key(name):
    return lambda e: e["ev"] == "key" and e["name"] == name


def popup_hole(event):
    """The hole (1 to 12) whose plim the event's tone announces (10 x hole + 250 Hz for a tick),
    or None."""
    if event["ev"] != "tone" or event["d"] != 1 or not 260 <= event["f"] <= 370:
        return None
    return (event["f"] - 250) // 10


def without_exit(events):
    return [e for e in events if e["ev"] != "exit"]


class Trace:
    """A trace as it grows: a line counts once it is complete. `events` are the program's,
    `host_events` the host's own, each in order. `running` tells whether the program may still
    write to it."""

    def __init__(self, path, running):
        self.path = path
        self.events = []
        self.host_events = []
        self._running = running
        self._offset = 0
        self._partial = b""

    def poll(self):
        try:
            with open(self.path, "rb") as f:
                f.seek(self._offset)
                data = f.read()
        except FileNotFoundError:
            return
        self._offset += len(data)
        lines = (self._partial + data).split(b"\n")
        self._partial = lines.pop()
        for event in (json.loads(line) for line in lines if line.strip()):
            (self.host_events if is_host_event(event) else self.events).append(event)

    def wait_for(self, predicate, count=1, timeout=HANG):
        """The count-th event of the program that satisfies predicate, as soon as the trace holds
        it; None when the program ended without it or the wait lasted past timeout, which only a
        hang does."""
        return self._wait_for(lambda: self.events, predicate, count, timeout)

    def wait_for_host(self, predicate, count=1, timeout=HANG):
        """The count-th event of the host's own that satisfies predicate, as wait_for gives one
        of the program's."""
        return self._wait_for(lambda: self.host_events, predicate, count, timeout)

    def _wait_for(self, events, predicate, count, timeout):
        deadline = time.monotonic() + timeout
        while True:
            ended = not self._running()
            self.poll()
            found = [e for e in events() if predicate(e)]
            if len(found) >= count:
                return found[count - 1]
            if ended or time.monotonic() > deadline:
                return None
            time.sleep(POLL_INTERVAL)

    def wait_for_end(self, timeout=HANG):
        """All events, once the program has ended (or after timeout)."""
        deadline = time.monotonic() + timeout
        while self._running() and time.monotonic() < deadline:
            time.sleep(POLL_INTERVAL)
        self.poll()
        return self.events
