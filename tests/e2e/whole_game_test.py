#!/usr/bin/env python3
"""A whole game in a real window under a virtual X server, played with the real X pointer.

A simple player looks at screenshots of the window and moves the X pointer onto each plim it
sees. Checks that touching a plim scores (the score line on the screen changes, the trace counts
10 a hit) with the rising sweep in the captured sound, and that the final screen holds "GAME"
"OVER" in colour 1 over the top two rows, plims in the bottom row, the full time bar (its last
part red) and the score line; a key then ends the program with exit code 0.

Usage: whole_game_test.py PLIM
With PLIM_E2E_WORK=DIR the trace, captured sound and error output are kept in DIR.
"""

import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import window_test as x  # noqa: E402  the X server, screenshots and sound measurement

LETTER_RGB = (0, 0, 170)   # colour 1
BAR_RGB = (85, 255, 255)   # colour 11
WHITE = (255, 255, 255)
SCORE_DIGITS = (527, 439, 600, 465)  # where the digits of the score line stand, in pixels
GAME_SECONDS = 150  # the opening, 90 s of play and the game over, with room to spare


def score_digits(image):
    left, top, right, bottom = SCORE_DIGITS
    return image.crop(left, top, right - left, bottom - top).rgb


def play(env, program, geometry):
    """Chases plims until "GAME" "OVER" stands; returns the screenshots before and after the first
    hit, and the final picture."""
    _, left, top, width, height = geometry
    first_hit = None
    deadline = time.time() + GAME_SECONDS
    while time.time() < deadline and program.poll() is None:
        picture = x.screenshot(env).crop(left, top, width, height)
        if game_over_stands(picture):
            return first_hit, picture
        plims = x.plims_on(picture)
        if plims:
            px, py = x.TEST_POINTS[plims[0]]
            x.xdotool(env, "mousemove", str(left + px), str(top + py))
            if first_hit is None:
                time.sleep(0.6)  # the sweep and the score redraw
                after = x.screenshot(env).crop(left, top, width, height)
                first_hit = (picture, after)
        time.sleep(0.1)
    return first_hit, None


def letter_pixels(image, hole):
    px, py = x.TEST_POINTS[hole]
    return sum(1 for dy in range(-30, 66) for dx in range(-12, 36)
               if image.pixel(px + dx, py + dy) == LETTER_RGB)


def game_over_stands(image):
    return all(letter_pixels(image, hole) > 200 for hole in range(8)) and \
        x.plims_on(image) == [8, 9, 10, 11]


def main():
    plim = sys.argv[1]
    kept = os.environ.get("PLIM_E2E_WORK")
    work = kept or tempfile.mkdtemp(prefix="plim-game-")
    os.makedirs(work, exist_ok=True)
    server, display = x.start_xvfb()
    env = dict(os.environ, DISPLAY=f":{display}")
    env.pop("WAYLAND_DISPLAY", None)
    try:
        program, _ = x.start_plim(plim, env, work, "game")
        geometry = x.find_window(env, program)
        if x.check(geometry is not None, "the window opens"):
            x.xdotool(env, "mousemove", str(geometry[1] + 320), str(geometry[2] + 20))
            first_hit, final = play(env, program, geometry)
            if x.check(first_hit is not None, "a plim showed up and the pointer went onto it"):
                before, after = first_hit
                x.check(score_digits(before) != score_digits(after),
                        "the score line changed after the hit")
            if x.check(final is not None, '"GAME" "OVER" stands over the top two rows, plims in the bottom one'):
                bar_row = [final.pixel(column, 454) for column in range(640)]
                x.check(all(bar_row[column] == BAR_RGB for column in range(30, 340)),
                        "the time bar runs from the left in its first colour")
                x.check(all(bar_row[column] == x.PLIM_RGB for column in range(350, 380)),
                        "the last part of the time bar is red")
                x.check(any(final.pixel(column, row) == WHITE for column in range(415, 510)
                            for row in range(440, 470)), "the score line stands")
            time.sleep(0.5)
            x.xdotool(env, "key", "space")
        code = x.finish(program, timeout=20)
        x.check(code == 0, f"a key ends the final wait with exit code 0 (got {code})")
        events = x.trace(os.path.join(work, "game.jsonl"))
        scores = [e["value"] for e in events if e["ev"] == "score"]
        x.check(bool(scores) and scores == [10 * (i + 1) for i in range(len(scores))],
                f"the trace counts 10 a hit ({len(scores)} hits)")
        sweep = [round(1000 + 30 * k) for k in range(17)]
        heard = [round(t["f"] / 10) * 10 for t in x.measured_tones(os.path.join(work, "game.raw"))]
        found = any(all(abs(heard[i + k] - sweep[k]) <= 10 for k in range(17))
                    for i in range(len(heard) - 16))
        x.check(found, "the hit's rising sweep, 1000 to 1480 Hz, is in the captured sound")
    finally:
        server.terminate()
        server.wait()
        if not kept:
            shutil.rmtree(work, ignore_errors=True)
    if x.failures:
        print(f"{len(x.failures)} check(s) failed", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
