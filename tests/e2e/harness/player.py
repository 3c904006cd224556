"""A person at the mouse: looks at the window's picture for plims, reacts to one after 200 to
400 ms and moves the pointer onto it in a smooth stroke of 150 to 400 ms, slow at its start and
its end as a hand moves, the mouse reporting 125 times a second. The times are the game's own:
on a game's wall clock that runs faster (Game's wall_speed), the person is as much faster. The
player paces only its own moves, never a moment of the game; where play is, it takes from the
game's trace."""

import random
import time

from harness.pictures import PLIM_RGB, test_points
from harness.session import HANG
from harness.trace import is_phase
from harness.x_client import XClient

REACTION = (0.200, 0.400)  # seconds from the sight of a plim to the start of the move onto it
STROKE = (0.150, 0.400)  # seconds a move lasts
STEP = 0.008  # seconds between two motions of the mouse in a move
LOOK = 0.016  # seconds between two looks at the picture
# Seconds of the system's clock: the window shows a frame at most once a display refresh of the
# system's time, however fast the game's clock, and the trace is read no more often than this.
FASTEST_LOOK = 0.004
TRACE_LOOK = 0.020
PARKED = (20, 20)  # where the pointer stands away from the holes, in the picture's pixels
PLAY_SECONDS = 90


def eased(done):
    """How far along its way a hand is after `done` of its move's time (0 to 1): the smooth
    stroke of least jerk."""
    return done ** 3 * (10 - 15 * done + 6 * done ** 2)


class Player:
    """Plays in the game's window (a Window, its place on the screen known; the picture at a
    scale of 1), through an X connection of its own, closed with the object. seed: its own random
    reactions and strokes."""

    def __init__(self, game, window, seed=1):
        self._game = game
        self._window = window
        self._speed = game.wall_speed
        self._random = random.Random(seed)
        self._client = XClient(game.server.number)
        self._at = None  # where this player put the pointer last, in the picture's pixels

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self._client.close()

    def _on_screen(self, x, y):
        return self._window.left + x, self._window.top + y

    def _pause(self, seconds):
        time.sleep(seconds / self._speed)

    def plims(self):
        """The holes (1 to 12) that show a plim now."""
        colours = self._client.pixels([self._on_screen(*point) for point in test_points()])
        return [hole for hole, colour in enumerate(colours, 1) if colour == PLIM_RGB]

    def place(self, x, y):
        """The pointer at (x, y) of the picture at once, as a hand picks the mouse up."""
        self._client.warp_pointer(*self._on_screen(x, y))
        self._at = (x, y)

    def stroke(self, x, y):
        """Moves the pointer from where this player put it to (x, y) of the picture."""
        if self._at is None:
            self.place(x, y)
            return
        (from_x, from_y), length = self._at, self._random.uniform(*STROKE)
        began = time.monotonic()
        while True:
            done = min(1.0, (time.monotonic() - began) * self._speed / length)
            along = eased(done)
            self.place(round(from_x + (x - from_x) * along), round(from_y + (y - from_y) * along))
            if done == 1.0:
                return
            self._pause(STEP)

    def chase(self, over, timeout=HANG):
        """Chases plims until over() or the game's end (or a hang, after timeout seconds of the
        system's clock more than a whole play takes): of the plims it has seen for as long as its
        reaction to each, the nearest."""
        deadline = time.monotonic() + PLAY_SECONDS / self._speed + timeout
        seen = {}  # hole -> when this player can move to it
        next_trace_look = 0
        while self._game.running and time.monotonic() < deadline:
            now = time.monotonic()
            if now >= next_trace_look:
                if over():
                    return
                next_trace_look = now + TRACE_LOOK
            holes = self.plims()
            seen = {hole: seen.get(hole, now + self._random.uniform(*REACTION) / self._speed)
                    for hole in holes}
            ready = [hole for hole, at in seen.items() if at <= now and
                     test_points()[hole - 1] != self._at]
            if ready:
                x, y = self._at or PARKED
                target = min(ready, key=lambda hole: (test_points()[hole - 1][0] - x) ** 2 +
                             (test_points()[hole - 1][1] - y) ** 2)
                self.stroke(*test_points()[target - 1])
            else:
                time.sleep(max(LOOK / self._speed, FASTEST_LOOK))


def play_to_the_final_wait(game, window, hits=None, seed=1):
    """Plays the game's next game through to its final wait, as a person: chasing plims all
    through play, or until `hits` hits (none: the pointer away from the holes), after which the
    pointer goes away from them; then ends the wait with a key. Gives the game's events, which
    the trace holds once the program has ended."""
    # The games before it have ended, and this one cannot end before the key: its number, and
    # where its events start, are those of the exits already traced.
    game.trace.poll()
    exits = [i for i, e in enumerate(game.trace.events) if e["ev"] == "exit"]
    number = 1 + len(exits)
    first = exits[-1] + 1 if exits else 0
    scored_before = sum(1 for e in game.trace.events[:first] if e["ev"] == "score")
    game.trace.wait_for(is_phase("play"), count=number)

    def over():
        return (game.trace.wait_for(is_phase("gameover"), count=number, timeout=0) is not None or
                (hits is not None and game.trace.wait_for(
                    lambda e: e["ev"] == "score", count=scored_before + hits, timeout=0)))

    with Player(game, window, seed) as player:
        player.place(*PARKED)
        if hits != 0:
            player.chase(over)
            player.stroke(*PARKED)
    game.trace.wait_for(is_phase("wait"), count=number, timeout=PLAY_SECONDS + HANG)
    window.key("space")
    game.trace.wait_for(lambda e: e["ev"] == "exit", count=number)
    return game.trace.events[first:]
