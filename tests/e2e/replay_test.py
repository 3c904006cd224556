#!/usr/bin/env python3
"""Recordings and their replays: what the window plays, the headless host plays again exactly.

A game in the window played with the real X pointer by a person's moves (harness.player), on a
wall clock eight times faster, and ended by SIGTERM in the middle of play keeps its recording;
replayed headless, it gives every event of the window's trace but the final exit, to the
nanosecond. A recording that parks the pointer on the eye of the hole where the first plim of
play comes up, played back in the window on the system's clock (the arrow and the plim show
together for half a second only), shows the arrow over the plim's eye, the window's picture the
same as the headless host's at that moment, whatever the real pointer does.

Usage: replay_test.py PLIM
With PLIM_E2E_WORK=DIR the traces, recordings, pictures and error output are kept in DIR.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402
from harness.trace import is_phase, popup_hole, without_exit  # noqa: E402

HITS_BEFORE_THE_END = 2
WALL_SPEED = 8
SHOT_STEP = 0.02  # seconds between the headless pictures the window's is looked for among
SHOT_SPAN = 8.0  # seconds after the plim comes up that the pictures cover
REAL_POINTER = (100, 300)  # where the X pointer goes while a recording plays back
BLACK = (0, 0, 0)


def same_start(session, what, window_events, replayed):
    """The window's events up to its end are the replay's first ones."""
    ours = without_exit(window_events)
    differ = next((i for i, (a, b) in enumerate(zip(ours, replayed)) if a != b), None)
    session.check(len(ours) <= len(replayed) and differ is None,
                  f"{what}: the headless replay starts with the window's {len(ours)} events "
                  f"({len(replayed)} replayed" +
                  ("" if differ is None else
                   f"; first differing: {ours[differ]} and {replayed[differ]}") + ")")


def ended_mid_play(session):
    with h.Game(session, "mid-play", wall_speed=WALL_SPEED) as game:
        window = game.window()
        if not session.check(window is not None, "the window opens"):
            return
        with h.Player(game, window) as player:
            player.place(320, 240)
            game.trace.wait_for(is_phase("play"))
            player.chase(lambda: game.trace.wait_for(lambda e: e["ev"] == "score",
                                                     count=HITS_BEFORE_THE_END,
                                                     timeout=0) is not None)
        game.end("SIGTERM")
        session.check(game.wait() and game.exit_code == 143,
                      f"SIGTERM in the middle of play: exit code 143 ({game.exit_code})")
        events = game.trace.wait_for_end()
        scores = [e for e in events if e["ev"] == "score"]
        session.check(len(scores) >= HITS_BEFORE_THE_END and events[-1]["ev"] == "exit" and
                      events[-1]["code"] == 143,
                      f"the trace holds {len(scores)} hits and ends with exit 143")
        replay_trace = session.path("mid-play-replay.jsonl")
        replay = session.headless("mid-play-replay", "--script", game.record_path, "--trace",
                                  replay_trace, clock=None)
        if session.check(replay.returncode == 0,
                         f"the recording replays headless ({replay.stderr.strip()})"):
            same_start(session, "ended by SIGTERM", events, h.read_trace(replay_trace))


def eye_of(picture, hole):
    """A pixel of the plim's eye in the hole: of the black pixels with the plim's colour a few
    pixels to their left and to their right, the one with the most black around it."""
    left, top = h.test_points()[hole - 1][0] - 50, h.test_points()[hole - 1][1] - 45
    best, most = None, 0
    for y in range(top, top + 100):
        for x in range(left, left + 100):
            if picture.pixel(x, y) != BLACK:
                continue
            on_the_plim = (any(picture.pixel(x - d, y) == h.PLIM_RGB for d in range(1, 6)) and
                           any(picture.pixel(x + d, y) == h.PLIM_RGB for d in range(1, 6)))
            around = sum(picture.pixel(x + dx, y + dy) == BLACK
                         for dx in range(-3, 4) for dy in range(-3, 4))
            if on_the_plim and around > most:
                best, most = (x, y), around
    return best


def pointer_on_the_eye(session):
    reference_trace = session.path("eye-reference.jsonl")
    session.headless("eye-reference", "--trace", reference_trace)
    reference = h.read_trace(reference_trace)
    play = next(e["t"] for e in reference if is_phase("play")(e))
    first = next(e for e in reference if e["t"] > play and popup_hole(e))
    hole, comes_up = popup_hole(first), first["t"]
    up_shot = session.path("eye-up.png")
    session.headless("eye-up", "--shot", f"{comes_up + 0.01:.3f}={up_shot}")
    eye = eye_of(h.read_pngs([up_shot])[0], hole)
    if not session.check(eye is not None, f"the plim in hole {hole} has an eye ({eye})"):
        return
    script = session.path("eye.script")
    with open(script, "w") as f:
        f.write(f"clock {h.CLOCK}.00\n{play + 0.1:.9f} move {eye[0]} {eye[1]}\n")

    times = [comes_up + SHOT_STEP * k for k in range(int(SHOT_SPAN / SHOT_STEP))]
    shots = {t: session.path(f"eye-{t:.3f}.png") for t in times}
    replay_trace = session.path("eye-replay.jsonl")
    session.headless("eye-replay", "--script", script, "--trace", replay_trace,
                     *[arg for t, path in shots.items() for arg in ("--shot", f"{t:.3f}={path}")],
                     clock=None)
    replayed = h.read_trace(replay_trace)
    session.check(not any(e["ev"] == "score" and e["t"] < comes_up + SHOT_SPAN for e in replayed),
                  "a pointer on the eye does not hit the plim")
    distinct = {}
    for t, path in shots.items():
        with open(path, "rb") as f:
            distinct.setdefault(f.read(), t)
    pictures = h.read_pngs([shots[t] for t in distinct.values()])
    session.check(any(not h.arrow_pixels_wrong(p, *eye) and hole in h.plims_on(p)
                      for p in pictures), "the headless host shows the arrow over the eye")
    headless_at = {p.rgb: t for t, p in zip(distinct.values(), pictures)}

    with h.Game(session, "eye", "--script", script, clock=None, record=False) as game:
        window = game.window()
        if not session.check(window is not None, "the window opens to play the recording"):
            return
        # The real pointer, moved over the window before and after the recording's move, must
        # not move the game's.
        window.move_pointer(600, 20)
        up = game.trace.wait_for(lambda e: e["ev"] == first["ev"] and e["t"] == first["t"])
        session.check(up is not None, f"the window's game comes to the plim in hole {hole}")
        with h.Player(game, window) as hand:  # at once, with no process to start
            hand.place(*REAL_POINTER)
        # The program hides the pointer while it stamps a plim and sounds its tone, and more
        # plims may come up one after the other: look at every picture, some milliseconds
        # apart, until one with the arrow over the eye is a headless one, for as long as the
        # headless pictures last (the arrow and the plim may show together for half a second
        # only). A picture taken while a present was under way matches none; the next does.
        at, shown, followed_the_real_pointer = None, [], False
        deadline = time.monotonic() + h.HANG
        while up and game.running and time.monotonic() < deadline and at is None:
            picture = window.screenshot()
            followed_the_real_pointer |= not h.arrow_pixels_wrong(picture, *REAL_POINTER)
            if not h.arrow_pixels_wrong(picture, *eye) and hole in h.plims_on(picture):
                at = headless_at.get(picture.rgb)
                if at is None and all(picture.rgb != other.rgb for other in shown):
                    shown.append(picture)
            game.trace.poll()
            if game.trace.events[-1]["t"] > comes_up + SHOT_SPAN:
                break
        session.check(not followed_the_real_pointer,
                      "the real pointer does not move the pointer of a recording played back")
        session.check(at is not None or bool(shown),
                      f"the window shows the arrow over the eye at {eye} with the plim up")
        if at is None and shown:
            differing = min(h.differing_pixels(picture, p) for picture in shown[:3]
                            for p in pictures)
            shown[0].save(session.path("eye-window.ppm"))
        session.check(at is not None, "the window's picture is the headless host's" +
                      (f" at {at:.3f} s" if at is not None else
                       f": {len(shown)} pictures with the arrow over the eye, the nearest "
                       f"{differing if shown else '-'} pixels from one") +
                      f" ({len(distinct)} headless pictures)")
        game.end("SIGTERM")
        session.check(game.wait() and game.exit_code == 143,
                      f"SIGTERM ends the playback with exit code 143 ({game.exit_code})")
        same_start(session, "played back in the window", game.trace.wait_for_end(), replayed)


def main():
    if h.missing_tool("Xvfb", "xdotool", "import", "convert"):
        return 1
    with h.Session(sys.argv[1]) as session:
        session.run_all([ended_mid_play, pointer_on_the_eye])
        return session.result()


if __name__ == "__main__":
    sys.exit(main())
