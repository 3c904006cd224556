#!/usr/bin/env python3
"""A whole game in a real window under a virtual X server, played with the real X pointer,
recorded and replayed headless.

A simple player looks at screenshots of the window and moves the X pointer onto each plim it
sees. Checks that touching a plim scores (the score line on the screen changes, the trace counts
10 a hit) with the rising sweep in the captured sound, and that the final screen holds "GAME"
"OVER" in colour 1 over the top two rows, plims in the bottom row, the full time bar (its last
part red) and the score line; a key then ends the program with exit code 0. The game's recording
replayed headless gives the window's trace event for event, to the nanosecond, and the same
score line.

Usage: whole_game_test.py PLIM
With PLIM_E2E_WORK=DIR the trace, recording, captured sound and error output are kept in DIR.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402
from harness.trace import is_phase  # noqa: E402

LETTER_RGB = (0, 0, 170)   # colour 1
BAR_RGB = (85, 255, 255)   # colour 11
WHITE = (255, 255, 255)
SCORE_DIGITS = (527, 439, 600, 465)  # where the digits of the score line stand, in pixels
PLAY_SECONDS = 90


def score_digits(image):
    left, top, right, bottom = SCORE_DIGITS
    return image.crop(left, top, right - left, bottom - top).rgb


def play(session, game, window):
    """Chases plims until play ends; checks that the score line changes at the first hit."""
    before_first_hit = None
    deadline = time.monotonic() + PLAY_SECONDS + h.HANG
    while time.monotonic() < deadline and game.running:
        game.trace.poll()
        if any(is_phase("gameover")(e) for e in game.trace.events):
            return
        picture = window.screenshot()
        plims = h.plims_on(picture)
        if not plims:
            continue
        x, y = h.test_points()[plims[0] - 1]
        window.move_pointer(x, y)
        if before_first_hit is None:
            before_first_hit = picture
            first = game.trace.wait_for(lambda e: e["ev"] == "score")
            changed = False
            while first and not changed and time.monotonic() < deadline:
                changed = score_digits(window.screenshot()) != score_digits(before_first_hit)
            session.check(changed, "the score line changes after the first hit")


def letter_pixels(image, hole):
    px, py = h.test_points()[hole - 1]
    return sum(1 for dy in range(-30, 66) for dx in range(-12, 36)
               if image.pixel(px + dx, py + dy) == LETTER_RGB)


def final_screen(session, final):
    session.check(all(letter_pixels(final, hole) > 200 for hole in range(1, 9)) and
                  h.plims_on(final) == [9, 10, 11, 12],
                  '"GAME" "OVER" stands over the top two rows, plims in the bottom one')
    bar_row = [final.pixel(column, 454) for column in range(640)]
    session.check(all(bar_row[column] == BAR_RGB for column in range(30, 340)),
                  "the time bar runs from the left in its first colour")
    session.check(all(bar_row[column] == h.PLIM_RGB for column in range(350, 380)),
                  "the last part of the time bar is red")
    session.check(any(final.pixel(column, row) == WHITE for column in range(415, 510)
                      for row in range(440, 470)), "the score line stands")


def replayed_headless(session, game, events):
    replay_trace = session.path("game-replay.jsonl")
    replay = session.headless("game-replay", "--script", game.record_path, "--trace",
                              replay_trace, clock=None)
    recording = game.recording()
    session.check(recording[:1] == [f"clock {h.CLOCK}.00"] and
                  sum(" move " in line for line in recording) > 10,
                  f"the recording starts with the clock and holds the pointer's moves "
                  f"({len(recording)} lines)")
    if not session.check(replay.returncode == 0, f"the recording replays headless "
                                                 f"({replay.stderr.strip()})"):
        return
    replayed = h.read_trace(replay_trace)
    differ = next((i for i, (a, b) in enumerate(zip(events, replayed)) if a != b), None)
    session.check(events == replayed,
                  f"the headless replay gives the window's trace: {len(events)} and "
                  f"{len(replayed)} events" +
                  ("" if differ is None else
                   f", first differing: {events[differ]} and {replayed[differ]}"))
    ours = game.output_lines()[-1:]
    theirs = replay.stdout.splitlines()[-1:]
    session.check(bool(ours) and ours == theirs and ours[0].startswith("score "),
                  f"the window and the replay end with the same score line ({ours}, {theirs})")


def whole_game(session):
    with h.Game(session, "game", sound="capture") as game:
        window = game.window()
        if not session.check(window is not None, "the window opens"):
            return
        window.move_pointer(320, 20)
        play(session, game, window)
        waiting = game.trace.wait_for(is_phase("wait"))
        final = window.stable_screenshot() if waiting else None
        if session.check(final is not None, "the game comes to its final wait and holds still"):
            final_screen(session, final)
        window.key("space")
        session.check(game.wait() and game.exit_code == 0,
                      f"a key ends the final wait with exit code 0 ({game.exit_code})")
        events = game.trace.wait_for_end()
        scores = [e["value"] for e in events if e["ev"] == "score"]
        session.check(bool(scores) and scores == [10 * (i + 1) for i in range(len(scores))],
                      f"the trace counts 10 a hit ({len(scores)} hits)")
        session.check(game.error_lines() == [], f"nothing on standard error "
                                                f"({game.error_lines()})")
        sweep = [round(1000 + 30 * k) for k in range(17)]
        heard = [round(t["f"] / 10) * 10 for t in h.measured_tones(game.sound_path)]
        found = any(all(abs(heard[i + k] - sweep[k]) <= 10 for k in range(17))
                    for i in range(len(heard) - 16))
        session.check(found, "the hit's rising sweep, 1000 to 1480 Hz, is in the captured sound")
        replayed_headless(session, game, events)


def main():
    if h.missing_tool("Xvfb", "xdotool", "import", "pulseaudio", "parec"):
        return 1
    with h.Session(sys.argv[1]) as session:
        session.run_all([whole_game])
        return session.result()


if __name__ == "__main__":
    sys.exit(main())
