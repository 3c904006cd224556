"""One run of the program in a window, on an X server of its own, in surroundings of its own."""

import itertools
import os
import signal
import subprocess
import threading
import time

from harness import pictures
from harness.session import CLOCK, HANG, TITLE
from harness.sound import NullSink, prefer
from harness.trace import Trace
from harness.x_client import SUBSTRUCTURE_NOTIFY_MASK, SUBSTRUCTURE_REDIRECT_MASK, XClient
from harness.xserver import XServer

# How a game can be asked to end, and the exit code each gives.
ENDINGS = {"close": 0, "SIGTERM": 143, "SIGINT": 130}
SOUNDS = ("capture", "disk", "discard", "broken", "off")
DISK_AUDIO_NOTICE = "CRITICAL: "  # SDL's disk audio device saying where it writes
# Seconds for which a picture that holds still stays the same: a present of the game, whatever
# it sends, takes far less.
STILL = 0.05


def lines(path):
    with open(path) as f:
        return f.read().splitlines()


def xdotool(env, *args):
    return subprocess.run(["xdotool", *args], env=env, check=True, capture_output=True,
                          text=True, timeout=HANG).stdout


class Window:
    """The game's window: where it lies on its screen, and what a player does to it."""

    def __init__(self, game, window_id):
        self.game = game
        self.id = window_id
        self.update()

    def update(self):
        """Reads again where the window lies, after it moved or changed size."""
        geometry = dict(line.split("=", 1) for line in
                        xdotool(self.game.env, "getwindowgeometry", "--shell",
                                str(self.id)).split())
        self.left, self.top = int(geometry["X"]), int(geometry["Y"])
        self.width, self.height = int(geometry["WIDTH"]), int(geometry["HEIGHT"])

    def place_inside(self):
        """Takes the window's place from the window itself: with a window manager, the place
        that xdotool gives is the frame's."""
        info = subprocess.run(["xwininfo", "-id", str(self.id)], env=self.game.env, check=True,
                              capture_output=True, text=True, timeout=HANG).stdout
        fields = dict(line.strip().split(":", 1) for line in info.splitlines() if ":" in line)
        self.left = int(fields["Absolute upper-left X"])
        self.top = int(fields["Absolute upper-left Y"])

    def states(self):
        """The window's states as the window manager keeps them (_NET_WM_STATE), by name:
        "_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_MAXIMIZED_VERT", ..."""
        with XClient(self.game.server.number) as client:
            return client.property_atoms(self.id, "_NET_WM_STATE")

    def wait_for_states(self, holds, timeout=HANG):
        """Whether holds(states()) came true, by the server's notices, before the timeout or
        the game's end."""
        with XClient(self.game.server.number) as client:
            return client.wait_for_property(
                self.id, "_NET_WM_STATE",
                lambda atoms: holds({client.atom_name(atom) for atom in atoms}),
                alive=lambda: self.game.running, timeout=timeout)

    def maximize(self):
        """Asks the window manager to maximise the window, as its title bar's button does."""
        with XClient(self.game.server.number) as client:
            client.client_message(
                self.id, "_NET_WM_STATE",
                [1, client.atom("_NET_WM_STATE_MAXIMIZED_VERT"),
                 client.atom("_NET_WM_STATE_MAXIMIZED_HORZ"), 1],
                to=client.root, mask=SUBSTRUCTURE_NOTIFY_MASK | SUBSTRUCTURE_REDIRECT_MASK)
            client.sync()

    def toggle_fullscreen(self):
        """Asks the window manager to switch the window to or from full screen, as its own key
        for it does, without the game's part."""
        with XClient(self.game.server.number) as client:
            client.client_message(
                self.id, "_NET_WM_STATE", [2, client.atom("_NET_WM_STATE_FULLSCREEN"), 0, 1],
                to=client.root, mask=SUBSTRUCTURE_NOTIFY_MASK | SUBSTRUCTURE_REDIRECT_MASK)
            client.sync()

    def cursor_image(self):
        """The X pointer's cursor image now: see XClient.cursor_image."""
        with XClient(self.game.server.number) as client:
            return client.cursor_image()

    def screenshot(self):
        """What the window shows, with the desktop's cursor over it while the pointer is on it
        (the game's pointer may be the cursor), taken through the X connection in some
        milliseconds."""
        with XClient(self.game.server.number) as client:
            screen = pictures.Image(*client.screen_image())
            cursor = client.cursor_image()
        if (self.left <= cursor.x < self.left + self.width and
                self.top <= cursor.y < self.top + self.height):
            screen = pictures.with_cursor(screen, cursor)
        return screen.crop(self.left, self.top, self.width, self.height)

    def stable_screenshot(self, attempts=40):
        """A screenshot equal to the one taken STILL seconds before it, or None when the picture
        kept moving."""
        previous = self.screenshot()
        for _ in range(attempts):
            time.sleep(STILL)
            current = self.screenshot()
            if current.rgb == previous.rgb:
                return current
            previous = current
        return None

    def move_pointer(self, x, y):
        """The X pointer to (x, y) of the window."""
        xdotool(self.game.env, "mousemove", str(self.left + x), str(self.top + y))

    def key(self, name):
        """A key pressed and released on the focused window, as xdotool names it."""
        xdotool(self.game.env, "windowfocus", "--sync", str(self.id))
        xdotool(self.game.env, "key", name)

    def unmap(self):
        xdotool(self.game.env, "windowunmap", "--sync", str(self.id))


class Game:
    """The program in a window on an X server of its own: its trace followed as it grows, its
    recording, standard output and error kept in the session's directory under the game's
    name, and the moment it ended taken by a thread that waits for it.

    sound: "capture" records what the game plays, on a sound server of its own, in NAME.raw;
    "disk" has SDL's disk audio device write it there; "discard" has that device write it to
    /dev/null; "broken" names an audio driver that cannot open; "off" gives --nosound.
    file_size_limit: the largest file the program may write (RLIMIT_FSIZE), a write past it
    failing rather than raising SIGXFSZ.
    window_manager: a window manager (openbox) runs on the game's X server from before the game
    starts, its output in NAME.wm; margins: the desktop's edges it keeps clear (see
    WindowManager). scale: the --scale given, None for none. screen: the X server's width and
    height.
    wall_speed: the game's wall clock that many times faster than the system's
    (PLIM_TEST_WALL_SPEED), for a test of a whole game's flow, its endings and its traces, which
    are those of the same game on the system's clock: a game of some 105 s lasts about 13 s at
    8. Nothing that the system's pace decides can be measured then (the sound, which is off
    with no audio device opened, the pacing, the pointer's lag), and the test's own moves must
    be as much faster (see Player)."""

    def __init__(self, session, name, *args, clock=CLOCK, sound="discard", record=True,
                 env=None, file_size_limit=None, window_manager=False, margins=None, scale=1,
                 screen=(1024, 768), wall_speed=1):
        if sound not in SOUNDS:
            raise ValueError(f"sound is one of {SOUNDS}")
        if wall_speed != 1 and sound not in ("discard", "off"):
            raise ValueError("a game on a sped-up wall clock plays no sound")
        self.wall_speed = wall_speed
        self.trace_path = session.path(name + ".jsonl")
        self.record_path = session.path(name + ".script") if record else None
        self.sound_path = session.path(name + ".raw")
        self.err_path = session.path(name + ".err")
        self.out_path = session.path(name + ".out")
        command = [session.plim, "--data-dir", session.data_dir, "--trace", self.trace_path]
        if scale is not None:
            command += ["--scale", str(scale)]
        if clock:
            command += ["--clock", clock]
        if self.record_path:
            command += ["--record", self.record_path]
        if sound == "off":
            command.append("--nosound")
        if file_size_limit is not None:
            # An ignored signal stays ignored across exec; each exec keeps the process id.
            command = ["sh", "-c", 'trap "" XFSZ; exec "$@"', "sh", "prlimit",
                       f"--fsize={file_size_limit}", "--", *command]
        self._ended = threading.Event()
        self.ended_at = None
        self.exit_code = None
        self._window = None
        self._sink = None
        self.server = XServer(*screen)
        try:
            self.env = session.environment(name, DISPLAY=self.server.name)
            if window_manager:
                self.server.manage_windows(self.env, session.path(name + ".wm"), margins=margins)
            run_env = dict(self.env, **(env or {}))
            if wall_speed != 1:
                run_env["PLIM_TEST_WALL_SPEED"] = str(wall_speed)
            if sound == "capture":
                self._sink = NullSink(self.env, self.sound_path)
                run_env.update(self._sink.audio)
            else:
                run_env["SDL_AUDIODRIVER"] = "no-such-driver" if sound == "broken" else "disk"
                run_env["SDL_DISKAUDIOFILE"] = self.sound_path if sound == "disk" else os.devnull
            with open(self.err_path, "w") as err, open(self.out_path, "w") as out:
                self.program = subprocess.Popen([*command, *args], env=run_env, stdout=out,
                                                stderr=err, cwd=session.work)
            if self._sink:
                prefer(self.program)
        except BaseException:
            if self._sink:
                self._sink.close()
            self.server.close()
            raise
        self.trace = Trace(self.trace_path, running=lambda: self.running)
        threading.Thread(target=self._wait, daemon=True).start()

    def _wait(self):
        code = self.program.wait()
        self.ended_at = time.monotonic()
        self.exit_code = code
        self._ended.set()

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()

    def close(self):
        if not self._ended.is_set():
            self.program.kill()
            self._ended.wait()
        if self._sink:
            self._sink.close()
        self.server.close()

    def state(self):
        """Where the game is, for a failure's message: running or ended, the last event of its
        trace, what it said on standard error."""
        self.trace.poll()
        last = self.trace.events[-1] if self.trace.events else None
        return (("running" if self.running else f"ended with exit code {self.exit_code}") +
                f", last event {last}, standard error {self.error_lines()}")

    @property
    def running(self):
        return not self._ended.is_set()

    def window(self):
        """The game's window once it is shown, or None if the program ended or hung first."""
        deadline = time.monotonic() + HANG
        while self._window is None and self.running and time.monotonic() < deadline:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", TITLE],
                                   env=self.env, capture_output=True, text=True,
                                   timeout=HANG).stdout.split()
            if found:
                self._window = Window(self, int(found[0]))
            else:
                time.sleep(0.05)
        return self._window

    def end(self, how):
        """Asks the program to end: "close" (the window manager's request) or a signal's name.
        Gives the monotonic time the request went out."""
        if how == "close":
            return self.server.close_window(self.window().id)
        asked_at = time.monotonic()
        os.kill(self.program.pid, getattr(signal, how))
        return asked_at

    def wait(self, timeout=HANG):
        """Whether the program ended within timeout; if not, it is killed."""
        if self._ended.wait(timeout):
            return True
        self.program.kill()
        self._ended.wait()
        return False

    def error_lines(self):
        """Standard error, without the notices SDL's disk audio device prints when it opens."""
        return [line for line in lines(self.err_path)
                if not line.startswith(DISK_AUDIO_NOTICE)]

    def wait_for_said(self, line, timeout=HANG):
        """Whether standard error said the line before the program ended or the timeout."""
        deadline = time.monotonic() + timeout
        while True:
            ended = not self.running
            if line in self.error_lines():
                return True
            if ended or time.monotonic() > deadline:
                return False
            time.sleep(0.05)

    def output_lines(self):
        return lines(self.out_path)

    def recording(self):
        return lines(self.record_path) if os.path.exists(self.record_path) else []

    def wait_for_emulated(self, t, timeout=HANG):
        """Whether the game's emulated time came to t (seconds), as its recording shows: the
        pointer is moved a pixel to and fro, each move recorded at the emulated time the machine
        took it, until one is recorded at t or later. Only for a stretch in which the program
        takes no heed of the pointer (the opening), and the trace shows nothing new."""
        window = self.window()
        deadline = time.monotonic() + timeout
        window.move_pointer(1, 1)  # each nudge then moves it
        for nudge in itertools.count():
            count = len(self.recording())
            window.move_pointer(2 - nudge % 2, 1)
            line = self.wait_for_recorded(lambda line: " move " in line,
                                          timeout=deadline - time.monotonic(), skip=count)
            if line is None:
                return False
            if float(line.split()[0]) >= t:
                return True

    def wait_for_recorded(self, predicate, timeout=HANG, skip=0):
        """The first line of the recording after the first `skip` that satisfies predicate, once
        the recording holds it (it is flushed at least once a second); None if the program ended
        or hung first."""
        deadline = time.monotonic() + timeout
        while True:
            ended = not self.running
            found = [line for line in self.recording()[skip:] if predicate(line)]
            if found:
                return found[0]
            if ended or time.monotonic() > deadline:
                return None
            time.sleep(0.05)


def wait_for_picture(game, window, holds=lambda picture: True, stable=True):
    """The first stable picture of the window for which holds is true (with stable=False, the
    first screenshot: of a game that keeps changing its picture); None if the game ended or hung
    first."""
    deadline = time.monotonic() + HANG
    while game.running and time.monotonic() < deadline:
        picture = window.stable_screenshot() if stable else window.screenshot()
        if picture and holds(picture):
            return picture
    return None
