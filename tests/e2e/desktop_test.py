#!/usr/bin/env python3
"""The game's window on a desktop with a window manager (openbox on the test's own X server).

Checks that the game's pointer is the only one, in a maximised window as in full screen: over the
picture the desktop's cursor is the game's arrow, over the bars it is blank from the moment the
window manager has made the window so, while the game's arrow stops at the picture's edge; that a
maximised window comes back maximised after Alt+Enter and F11; that a switch to or from the full
screen, from a plain window or a maximised one, keeps the game's pointer on its pixel of the
picture, the desktop's pointer moved to it; that full screen on a 1920 x 1080
desktop shows the picture as high as the screen by default and in whole pixels, 960 rows high,
with --scale 2 or whole pixels kept in the settings file (--scale fit winning over the file for
its run); and that a --scale too large for the desktop's usable area (frame included) gives the
largest that fits, said in one line.

Usage: desktop_test.py PLIM
With PLIM_E2E_WORK=DIR the traces, recordings and error output are kept in DIR.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402
from harness.game import wait_for_picture, xdotool  # noqa: E402
from harness.pictures import ARROW, ARROW_RGB, Image, with_cursor  # noqa: E402
from harness.trace import is_phase  # noqa: E402

MAXIMISED = {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"}
FULLSCREEN = "_NET_WM_STATE_FULLSCREEN"


def desktop_cursor_shows(window):
    return any(pixel >> 24 for pixel in window.cursor_image().pixels)


def desktop_cursor_is_the_arrow(window):
    """Whether the desktop's cursor is the game's arrow at scale 1, nothing more, once it shows
    anything (blank while the program hides its pointer, as it does while it stamps plims),
    before a hang."""
    deadline = time.monotonic() + h.HANG
    cursor = window.cursor_image()
    while not any(pixel >> 24 for pixel in cursor.pixels):
        if time.monotonic() > deadline:
            return False
        cursor = window.cursor_image()
    over_black = with_cursor(Image(cursor.width, cursor.height,
                                       bytes(3 * cursor.width * cursor.height)),
                               cursor._replace(x=cursor.hot_x, y=cursor.hot_y))
    opaque = sum(1 for pixel in cursor.pixels if pixel >> 24)
    return (not h.arrow_pixels_wrong(over_black, cursor.hot_x, cursor.hot_y) and
            opaque == sum(line.count(mark) for line in ARROW for mark in ARROW_RGB))


def before_a_hang(holds, meanwhile):
    """Whether holds() comes true before a hang, with meanwhile() between two looks."""
    deadline = time.monotonic() + h.HANG
    while not holds():
        if time.monotonic() > deadline:
            return False
        meanwhile()
    return True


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


def sized(window, size):
    """Whether the window took the size (width, height) before a hang."""
    return before_a_hang(lambda: (window.width, window.height) == size, window.update)


def full_screen(window, screen):
    """Whether the window is full screen by its own state and covers the screen before a hang."""
    return (window.wait_for_states(lambda states: FULLSCREEN in states) and
            sized(window, screen))



def game_arrow_at(game, window, picture_origin, pointer):
    """Whether the window shows the game's arrow for its pointer at the screen pixel `pointer`,
    the picture (at scale 1) lying at picture_origin in the window, before a hang."""
    x, y = picture_origin[0] + pointer[0], picture_origin[1] + pointer[1]
    return wait_for_picture(game, window, lambda p: not h.arrow_pixels_wrong(p, x, y)) is not None


def one_pointer_and_the_way_back(session):
    with h.Game(session, "full-screen", sound="off", window_manager=True) as game:
        window = game.window()
        if not session.check(window is not None, "the window opens on the desktop"):
            return
        window.maximize()
        session.check(window.wait_for_states(lambda states: MAXIMISED <= states) and
                      before_a_hang(lambda: window.width == 1024, window.update),
                      "the window is maximised")
        window.place_inside()
        maximised = (window.left, window.top, window.width, window.height)
        # The picture, 640 x 480 at scale 1, in the middle: the bars lie left and right of it.
        origin = ((window.width - h.WIDTH) // 2, (window.height - h.HEIGHT) // 2)
        left_bar = (window.left + 5, window.top + window.height // 2)
        session.check(pointer_moved(game, left_bar, lambda x, y: x == 0) and
                      not desktop_cursor_shows(window) and
                      game_arrow_at(game, window, origin, (0, left_bar[1] - window.top -
                                                           origin[1])),
                      "maximised, over the bars one arrow shows: the game's, at the picture's "
                      "edge, and not the desktop's")
        centre = (window.left + window.width // 2, window.top + window.height // 2)
        session.check(pointer_moved(game, centre, lambda x, y: 300 < x < 340) and
                      desktop_cursor_is_the_arrow(window),
                      "over the picture the one arrow is the desktop's cursor in the game's "
                      "arrow")

        window.key("alt+Return")
        session.check(full_screen(window, (1024, 768)), "Alt+Enter makes the window full screen")
        # The 1024 x 768 screen, the picture at (192, 144): corners and bars, where the desktop's
        # cursor is blank from the moment the window is full screen, and the middle, where it is
        # the game's arrow.
        blank = {}
        for screen_point, to in (((0, 0), (3, 3)), ((639, 479), (1020, 764)),
                                 ((0, 300), (40, 444)), ((639, 100), (1000, 244))):
            blank[to] = pointer_moved(game, to, at(*screen_point)) and not desktop_cursor_shows(
                window)
        session.check(all(blank.values()),
                      f"in full screen the desktop's cursor is blank over the bars and the game's "
                      f"pointer stops at the picture's edge ({blank})")
        session.check(pointer_moved(game, (512, 384), at(320, 240)) and
                      desktop_cursor_is_the_arrow(window),
                      "in full screen over the picture the desktop's cursor is the game's arrow")

        window.key("F11")
        session.check(window.wait_for_states(
            lambda states: FULLSCREEN not in states and MAXIMISED <= states),
            f"F11 leaves full screen for the maximised window ({window.states()})")
        sized(window, maximised[2:])
        window.place_inside()
        session.check((window.left, window.top, window.width, window.height) == maximised,
                      f"where it was, as large as it was ({window.width} x {window.height})")
        session.check(pointer_moved(game, (left_bar[0], left_bar[1] + 20), lambda x, y: x == 0)
                      and not desktop_cursor_shows(window),
                      "back in the window, the bars show no desktop's cursor either")
        game.end("close")
        session.check(game.wait() and game.exit_code == 0, "the game closes with exit code 0")


def pointer_location(game):
    """Where the X pointer is on the X screen."""
    fields = dict(line.split("=", 1) for line in
                  xdotool(game.env, "getmouselocation", "--shell").split())
    return int(fields["X"]), int(fields["Y"])


def picture_point(window, pixel):
    """Where the screen pixel lies on the X screen, the picture at scale 1 in the middle of the
    window (whose place was taken from the window itself)."""
    return (window.left + (window.width - h.WIDTH) // 2 + pixel[0],
            window.top + (window.height - h.HEIGHT) // 2 + pixel[1])


def first_move_after(game, skip, nudge_to):
    """The screen pixel of the first move the game recorded after its first `skip` lines, the
    X pointer nudged to `nudge_to` so that there is one."""
    xdotool(game.env, "mousemove", str(nudge_to[0]), str(nudge_to[1]))
    line = game.wait_for_recorded(lambda line: " move " in line, skip=skip)
    return line and tuple(map(int, line.split()[-2:]))


def switch_keeps_the_pointer(session):
    """F11 and Alt+Enter, into full screen and out of it, from a plain window and from a
    maximised one, and the window manager's own switch, keep the game's pointer on the same pixel of the picture: the desktop's
    pointer is moved to it, and the first move the game takes after the switch is the player's
    next, a pixel on. The moves are read from the game's recording; the X pointer's place is
    waited for before the nudge, so that the nudge comes after it."""
    with h.Game(session, "switch-pointer", sound="off", window_manager=True) as game:
        window = game.window()
        if not session.check(window is not None, "the window opens on the desktop"):
            return
        game.trace.wait_for(is_phase("play"))
        window.place_inside()
        kept = (440, 110)
        session.check(pointer_moved(game, picture_point(window, kept), at(*kept)),
                      f"the game's pointer is at {kept} in the window")
        for switch, full, from_maximised in (("F11", True, False), ("alt+Return", False, False),
                                             ("F11", True, True), ("F11", False, True),
                                             ("the desktop", True, True),
                                             ("the desktop", False, True)):
            if from_maximised and full:
                window.maximize()
                session.check(window.wait_for_states(lambda states: MAXIMISED <= states) and
                              before_a_hang(lambda: window.width == 1024, window.update),
                              "the window is maximised")
                window.place_inside()
                kept = (kept[0] + 1, kept[1])
                session.check(pointer_moved(game, picture_point(window, kept), at(*kept)),
                              f"the game's pointer is at {kept} in the maximised window")
            before = len(game.recording())
            if switch == "the desktop":
                window.toggle_fullscreen()
            else:
                window.key(switch)
            name = f"{switch} {'into' if full else 'out of'} full screen" + (
                " from the maximised window" if from_maximised else "")
            if not session.check(window.wait_for_states(
                    lambda states: (FULLSCREEN in states) == full and
                    (full or not from_maximised or MAXIMISED <= states)), f"{name} switches"):
                return
            if full:
                sized(window, (1024, 768))
            elif not from_maximised:
                sized(window, (h.WIDTH, h.HEIGHT))
            else:
                before_a_hang(lambda: window.width == 1024 and window.height < 768,
                              window.update)
            window.place_inside()
            over_kept = picture_point(window, kept)
            warped = before_a_hang(lambda: pointer_location(game) == over_kept,
                                   lambda: time.sleep(0.02))
            session.check(warped, f"after {name} the desktop's pointer is over the game's, at "
                                  f"{over_kept} ({pointer_location(game)})")
            kept = (kept[0] + 1, kept[1])
            moved = first_move_after(game, before, picture_point(window, kept))
            session.check(moved == kept, f"after {name} the game's pointer stays where it was "
                                         f"and its next move is the player's ({moved})")
        game.end("close")
        session.check(game.wait() and game.exit_code == 0, "the game closes with exit code 0")


def greenish(pixel):
    red, green, blue = pixel
    return green > red + 60 and green > blue + 60


def grass_extent(picture):
    """The first and last row and column of the picture that hold the board's grass."""
    rows = [y for y in range(picture.height)
            if any(greenish(pixel) for pixel in zip(*[iter(picture.row(y))] * 3))]
    columns = [x for x in range(picture.width)
               if any(greenish(picture.pixel(x, y)) for y in range(rows[0], rows[-1] + 1, 4))]
    return rows[0], rows[-1], columns[0], columns[-1]


def in_whole_blocks(picture, left, top, width, height, factor):
    """Whether every factor x factor block of the area, from its corner, is of one colour."""
    for y in range(top, top + height, factor):
        for x in range(left, left + width, factor):
            colour = picture.pixel(x, y)
            if any(picture.pixel(x + dx, y + dy) != colour
                   for dy in range(factor) for dx in range(factor)):
                return False
    return True


def fills_the_screen(session):
    """Full screen on a 1920 x 1080 desktop: by default the picture as high as the screen,
    1440 x 1080, smoothed from the next whole factor; with --scale 2, or whole pixels kept in the
    settings file, 1280 x 960 in whole pixels; --scale fit wins over the file for its run. The
    picture's rows are measured on the board's grass against the 640 x 480 screen."""
    shot = session.path("fills-board.png")
    session.headless("fills-board", "--shot", f"12={shot}")
    board = grass_extent(h.read_pngs([shot])[0])
    cases = (("default", None, None, (1440, 1080)),
             ("--scale 2", "2", None, (1280, 960)),
             ("whole pixels kept", None, "scale=whole\n", (1280, 960)),
             ("--scale fit over whole pixels kept", "fit", "scale=whole\n", (1440, 1080)))
    for name, scale, kept, (width, height) in cases:
        label = name.replace(" ", "-").strip("-")
        env = None
        if kept:
            config = session.path(label + ".config")
            os.makedirs(os.path.join(config, "plim"), exist_ok=True)
            with open(os.path.join(config, "plim", "settings"), "w") as f:
                f.write(kept)
            env = {"XDG_CONFIG_HOME": config}
        with h.Game(session, f"fills-{label}", "--fullscreen", sound="off", window_manager=True,
                    scale=scale, screen=(1920, 1080), env=env) as game:
            window = game.window()
            if not session.check(window is not None and full_screen(window, (1920, 1080)),
                                 f"{name}: the window opens in full screen"):
                continue
            game.trace.wait_for(is_phase("play"))
            picture = wait_for_picture(game, window)
            if not session.check(picture is not None, f"{name}: the full screen stays still"):
                continue
            picture.save(session.path(f"fills-{label}.ppm"))
            top, bottom, left, right = grass_extent(picture)
            rows = (bottom - top + 1) * h.HEIGHT / (board[1] - board[0] + 1)
            columns = (right - left + 1) * h.WIDTH / (board[3] - board[2] + 1)
            measured = f"{columns:.1f} x {rows:.1f}"
            if height == 1080:
                session.check(rows >= 1026 and abs(rows - height) <= 4 and
                              abs(columns - width) <= 4,
                              f"{name}: the picture fills the screen's height ({measured})")
            else:
                origin = ((1920 - width) // 2, (1080 - height) // 2)
                factor = height // h.HEIGHT
                session.check(
                    (top, left) == (origin[1] + factor * board[0], origin[0] + factor * board[2])
                    and (bottom - top + 1, right - left + 1) ==
                    (factor * (board[1] - board[0] + 1), factor * (board[3] - board[2] + 1))
                    and in_whole_blocks(picture, *origin, width, height, factor),
                    f"{name}: the picture exactly {width} x {height} in whole pixels "
                    f"({measured}, grass from ({left}, {top}))")
            game.end("close")
            game.wait()
            if kept:
                with open(os.path.join(env["XDG_CONFIG_HOME"], "plim", "settings")) as f:
                    session.check(f.read() == kept, f"{name}: the settings file is left as it was")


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
    if h.missing_tool("Xvfb", "xdotool", "xwininfo", "import", "convert", "openbox"):
        return 1
    with h.Session(sys.argv[1]) as session:
        session.run_all([one_pointer_and_the_way_back, switch_keeps_the_pointer, fills_the_screen,
                          too_large_a_scale])
        return session.result()


if __name__ == "__main__":
    sys.exit(main())
