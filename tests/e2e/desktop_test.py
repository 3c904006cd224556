#!/usr/bin/env python3
"""The game's window on a desktop with a window manager (openbox on the test's own X server).

Checks that in full screen the game's pointer is the only one: the desktop's cursor is blank
everywhere over the screen, over the bars too, while the game's pointer stops at the picture's
edge; that in a window the desktop's cursor shows over the bars and not over the picture; that a
maximised window comes back maximised after Alt+Enter and F11; and that a --scale too large for
the desktop's usable area (frame included) gives the largest that fits, said in one line.

Usage: desktop_test.py PLIM
With PLIM_E2E_WORK=DIR the traces, recordings and error output are kept in DIR.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402
from harness.game import xdotool  # noqa: E402

MAXIMISED = {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"}
FULLSCREEN = "_NET_WM_STATE_FULLSCREEN"


def desktop_cursor_shows(window):
    _, _, pixels = window.cursor_image()
    return any(pixel >> 24 for pixel in pixels)


def before_a_hang(holds, meanwhile):
    """Whether holds() comes true before a hang, with meanwhile() between two looks."""
    deadline = time.monotonic() + h.HANG
    while not holds():
        if time.monotonic() > deadline:
            return False
        meanwhile()
    return True


def desktop_cursor_goes_blank(window):
    """Whether the desktop's cursor is blank, or goes blank once the window has taken in what
    the desktop did to it (its new size and state come as events of their own), before a hang."""
    return before_a_hang(lambda: not desktop_cursor_shows(window), lambda: time.sleep(0.02))


def pointer_moved(game, to, taken):
    """The X pointer to `to` on the X screen, and whether the game took it to a screen pixel
    (x, y) for which taken(x, y) holds, by its recording."""
    before = len(game.recording())
    xdotool(game.env, "mousemove", str(to[0]), str(to[1]))
    moved = game.wait_for_recorded(
        lambda line: " move " in line and taken(*map(int, line.split()[-2:])), skip=before)
    return moved is not None


def at(x, y):
    return lambda taken_x, taken_y: (taken_x, taken_y) == (x, y)


def maximised_size(window):
    """Whether the window took the maximised size (the whole 1024 wide screen) in time."""
    return before_a_hang(lambda: window.width == 1024, window.update)


def one_pointer_and_the_way_back(session):
    with h.Game(session, "full-screen", sound="off", window_manager=True) as game:
        window = game.window()
        if not session.check(window is not None, "the window opens on the desktop"):
            return
        window.maximize()
        session.check(window.wait_for_states(lambda states: MAXIMISED <= states) and
                      maximised_size(window), "the window is maximised")
        maximised = (window.left, window.top, window.width, window.height)
        # The picture, 640 x 480 at scale 1, in the middle: the bars lie left and right of it.
        left_bar = (window.left + 5, window.top + window.height // 2)
        session.check(pointer_moved(game, left_bar, lambda x, y: x == 0) and
                      desktop_cursor_shows(window),
                      "maximised, the desktop's cursor shows over the bars")
        centre = (window.left + window.width // 2, window.top + window.height // 2)
        session.check(pointer_moved(game, centre, lambda x, y: 300 < x < 340) and
                      not desktop_cursor_shows(window), "and not over the picture")

        window.key("alt+Return")
        session.check(window.wait_for_states(lambda states: FULLSCREEN in states),
                      "Alt+Enter makes the window full screen")
        # The 1024 x 768 screen, the picture at (192, 144): corners, bars and the middle.
        blank = {}
        for screen_point, to in (((0, 0), (3, 3)), ((639, 479), (1020, 764)),
                                 ((0, 300), (40, 444)), ((639, 100), (1000, 244)),
                                 ((320, 240), (512, 384))):
            moved = pointer_moved(game, to, at(*screen_point))
            blank[to] = bool(moved) and desktop_cursor_goes_blank(window)
        session.check(all(blank.values()),
                      f"in full screen the desktop's cursor is blank everywhere and the game's "
                      f"pointer stops at the picture's edge ({blank})")

        window.key("F11")
        session.check(window.wait_for_states(
            lambda states: FULLSCREEN not in states and MAXIMISED <= states),
            f"F11 leaves full screen for the maximised window ({window.states()})")
        maximised_size(window)
        session.check((window.left, window.top, window.width, window.height) == maximised,
                      f"where it was, as large as it was ({window.width} x {window.height})")
        session.check(pointer_moved(game, (left_bar[0], left_bar[1] + 20), lambda x, y: x == 0)
                      and desktop_cursor_shows(window),
                      "back in the window, the desktop's cursor shows over the bars again")
        game.end("close")
        session.check(game.wait() and game.exit_code == 0, "the game closes with exit code 0")


def too_large_a_scale(session):
    for screen, margins, scale, size, said in (
            ((1024, 768), {"bottom": 100}, "2", (640, 480),
             ["plim: --scale 2 does not fit the desktop (1024 x 668); using 1"]),
            ((1300, 975), None, "2", (640, 480),  # 960 high fits, but not with the frame
             ["plim: --scale 2 does not fit the desktop (1300 x 975); using 1"]),
            ((1600, 1200), None, "2", (1280, 960), [])):
        with h.Game(session, "scale", sound="off", window_manager=True, margins=margins,
                    scale=scale, screen=screen) as game:
            window = game.window()
            opened = window and (window.width, window.height)
            session.check(opened == size and game.error_lines() == said,
                          f"--scale {scale} on a {screen} desktop with margins {margins}: "
                          f"{opened} and {game.error_lines()}")


def main():
    if h.missing_tool("Xvfb", "xdotool", "openbox"):
        return 1
    with h.Session(sys.argv[1]) as session:
        session.run_all([one_pointer_and_the_way_back, too_large_a_scale])
        return session.result()


if __name__ == "__main__":
    sys.exit(main())
