#!/usr/bin/env python3
"""Faults and odd surroundings: how the program ends and what it says when things go wrong.

Headless: COMSPEC naming another interpreter or too long ends the game with "Illegal function
call" and exit code 1; a data directory that is missing, empty, unreadable, holds directories in
place of the pictures, or truncated or garbage pictures makes the viewer say so (read through the
printer echo, Ctrl+PrtSc) while the game plays on to its end.

Under a virtual X server, many games at once: the window closed, SIGTERM and SIGINT during a tone,
during a one-second wait of the opening, during play and during the final wait end the program
within 100 ms with exit code 0, 143 or 130, reaped and with no process left behind; the audio
device lost in the middle of a game (the disk device's file stops taking writes: a file size limit
with SIGXFSZ ignored, which SDL reports as a removed device) is said in one line and the game goes
on with the same times; the X server killed under the game ends it with a line and a non-zero exit
code, without a hang.

Usage: faults_test.py PLIM [--headless-only]
With PLIM_E2E_WORK=DIR the traces, captured sound and error output are kept in DIR.
"""

import ctypes
import os
import pwd
import random
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import window_test as x  # noqa: E402  the X server, the window, the traces

EXIT_LATENCY = 0.100  # seconds from the close request or signal to the process's end
PICTURES = ("GRID4.PCX", "HAPPY.PCX")
# Moments, in seconds of the game after its window shows (the window opens just before the game
# starts): in the run of back-to-back tones before play, in the one-second wait after the "3"
# has sounded, during play, in the final wait for a key.
MOMENTS = {"tone": 6.45, "second wait": 3.85, "play": 30.0, "final wait": 106.0}
ENDINGS = {"close": 0, "SIGTERM": 143, "SIGINT": 130}
SOUND_BYTES_BEFORE_LOSS = 4 * x.RATE * 15  # about 15 s of mono float samples, well into play
LOSS_LINE = "plim: the sound device went away; playing on without sound"


# --- headless: odd environments ----------------------------------------------------------------

def headless_run(plim, work, data_dir, env=None, user=None):
    """Runs a whole game with the printer echo on from the start; gives the exit code, the printed
    lines (standard output) and standard error."""
    script = os.path.join(work, "echo.script")
    with open(script, "w") as f:
        f.write("0 key ctrl+prtsc\n")
    command = [plim, "--headless", "--clock", x.CLOCK, "--script", script, "--data-dir", data_dir]
    if user:
        account = pwd.getpwnam(user)
        command = ["setpriv", f"--reuid={account.pw_uid}", f"--regid={account.pw_gid}",
                   "--clear-groups", *command]
    result = subprocess.run(command, env=env or os.environ, capture_output=True, text=True,
                            timeout=60, cwd=work)
    return result.returncode, result.stdout.splitlines(), result.stderr.strip()


def data_directories(work, pictures):
    """The odd data directories: name -> (path, the lines the viewer says, or None: a readable
    copy of the pictures)."""
    root = os.path.join(work, "data")
    shutil.rmtree(root, ignore_errors=True)
    os.makedirs(root)
    made = {}

    def make(name, contents, said):
        path = os.path.join(root, name)
        os.makedirs(path)
        for picture in PICTURES:
            content = contents(picture)
            if content is None:
                os.makedirs(os.path.join(path, picture))
            elif content is not False:
                with open(os.path.join(path, picture), "wb") as f:
                    f.write(content)
        made[name] = (path, said)

    def original(picture):
        with open(os.path.join(pictures, picture), "rb") as f:
            return f.read()

    not_found = ["HAPPY.PCX not found", "GRID4.PCX not found"]
    made["missing"] = (os.path.join(root, "no-such-directory"), not_found)
    make("empty", lambda p: False, not_found)
    make("directories named like the pictures", lambda p: None, not_found)
    make("truncated pictures", lambda p: original(p)[:3000 if p == "GRID4.PCX" else 100],
         ["HAPPY.PCX: too short for a PCX file", "GRID4.PCX: picture data ends early"])
    garbage = random.Random(1)
    make("garbage pictures", lambda p: garbage.randbytes(len(original(p))),
         ["HAPPY.PCX: not a PCX file", "GRID4.PCX: not a PCX file"])
    make("unreadable pictures", original, not_found)
    for picture in PICTURES:
        os.chmod(os.path.join(made["unreadable pictures"][0], picture), 0)
    return made


def odd_environments(plim, work):
    pictures = os.path.join(os.path.dirname(plim), "data")
    for name, comspec in (("another interpreter", r"C:\DOS\4DOS.COM"),
                          ("an over-long one", "C:\\" + "X" * 300 + ".COM")):
        env = dict(os.environ, COMSPEC=comspec)
        code, printed, error = headless_run(plim, work, pictures, env)
        x.check(code == 1 and error == "plim: Illegal function call in shell",
                f"COMSPEC naming {name}: exit code 1 and 'Illegal function call' "
                f"({code}, {error!r})")

    as_nobody = shutil.which("setpriv") and subprocess.run(
        ["setpriv", "--reuid=nobody", f"--regid={pwd.getpwnam('nobody').pw_gid}",
         "--clear-groups", "true"]).returncode == 0
    for name, (path, said) in data_directories(work, pictures).items():
        user = None
        if name == "unreadable pictures":
            if not as_nobody:
                print(f"skip {name}: setpriv cannot run as nobody here")
                continue
            user = "nobody"  # root reads whatever it likes
            os.chmod(work, 0o755)
        code, printed, error = headless_run(plim, work, path, user=user)
        x.check(code == 0 and printed[:2] == said and printed[-1] == "score 0" and error == "",
                f"data directory with {name}: the viewer says {said}, the game plays to its end "
                f"(exit code {code}, printed {printed[:2]}, error {error!r})")


# --- under X: the program's end ----------------------------------------------------------------

def become_subreaper():
    """Makes this process the one that orphans of the programs are handed to, so that a process
    left behind shows up as a child here."""
    libc = ctypes.CDLL(None, use_errno=True)
    pr_set_child_subreaper = 36
    return libc.prctl(pr_set_child_subreaper, 1, 0, 0, 0) == 0


def children(pid):
    found = []
    tasks = f"/proc/{pid}/task"
    for task in os.listdir(tasks):
        try:
            with open(f"{tasks}/{task}/children") as f:
                found += [int(c) for c in f.read().split()]
        except FileNotFoundError:
            pass
    return found


def window_of(env, program):
    """The program's own window, found by its process id: several games share the server."""
    deadline = time.time() + 20
    while time.time() < deadline and program.poll() is None:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(program.pid)],
                               env=env, capture_output=True, text=True).stdout.split()
        if found:
            return found[0]
        time.sleep(0.05)
    return None


class Game:
    """One game in its window, with a thread that sees the moment it ends."""

    def __init__(self, plim, env, work, name, limit_sound=False):
        self.name = name
        self.ended_at = None
        self.exit_code = None
        preexec = None
        if limit_sound:
            def preexec():
                signal.signal(signal.SIGXFSZ, signal.SIG_IGN)  # a write past the limit fails
                resource.setrlimit(resource.RLIMIT_FSIZE, (SOUND_BYTES_BEFORE_LOSS,) * 2)
        run_env = dict(env, SDL_AUDIODRIVER="disk", SDL_DISKAUDIODELAY="11",
                       SDL_DISKAUDIOFILE=os.path.join(work, name + ".raw"))
        self.err = os.path.join(work, name + ".err")
        self.trace = os.path.join(work, name + ".jsonl")
        with open(self.err, "w") as err:
            self.program = subprocess.Popen(
                [plim, "--clock", x.CLOCK, "--scale", "1", "--trace", self.trace], env=run_env,
                stdout=subprocess.DEVNULL, stderr=err, preexec_fn=preexec)
        self.window = window_of(env, self.program)
        self.shown_at = time.monotonic()
        self.waiter = threading.Thread(target=self._wait, daemon=True)
        self.waiter.start()

    def _wait(self):
        self.exit_code = self.program.wait()
        self.ended_at = time.monotonic()

    def end(self, how, display):
        """Asks the program to end; gives the moment the request was made."""
        self.children_before_end = children(self.program.pid)
        asked_at = time.monotonic()
        if how == "close":
            x.close_window(display, self.window)
        else:
            os.kill(self.program.pid, getattr(signal, how))
        return asked_at

    def finish(self, timeout=10):
        self.waiter.join(timeout)
        if self.waiter.is_alive():
            self.program.kill()
            self.waiter.join()
            return False
        return True

    def events(self):
        return x.trace(self.trace) if os.path.exists(self.trace) else []

    def error_lines(self):
        with open(self.err) as f:
            return [line for line in f.read().splitlines() if not line.startswith("CRITICAL:")]


def moment_of(reference, moment, t):
    """Whether emulated time t lies in the moment of the game that the reference run shows."""
    phases = [e for e in reference if e["ev"] == "phase"]
    phase = [p["name"] for p in phases if p["t"] <= t][-1]
    sounding = any(e["t"] <= t < e["t"] + e["len"] for e in reference if e["ev"] == "tone")
    return {"tone": phase == "opening" and sounding,
            "second wait": phase == "opening" and not sounding,
            "play": phase == "play",
            "final wait": phase == "wait"}[moment]


def same_times(events, reference):
    """The events before the end, without the tones, as the reference has them, to the ns."""
    def key(e):
        return {k: v for k, v in e.items() if k not in ("t",)}, round(e["t"], 9)
    ours = [key(e) for e in events if e["ev"] != "exit"]
    theirs = [key(e) for e in reference if e["ev"] not in ("tone", "key", "exit")][:len(ours)]
    return ours == theirs, len(ours)


def ends_at_moments(plim, env, work, display, reference):
    # The longest first, the loss of sound among them, so that the short ones come due after
    # all have started.
    loss = Game(plim, env, work, "sound-lost", limit_sound=True)
    games = [loss]
    plan = [(loss.shown_at + MOMENTS["final wait"], loss, "final wait", "SIGTERM")]
    for moment, after in sorted(MOMENTS.items(), key=lambda m: -m[1]):
        for how in ENDINGS:
            game = Game(plim, env, work, f"{how}-{moment}".replace(" ", "-"))
            games.append(game)
            plan.append((game.shown_at + after, game, moment, how))
    x.check(all(g.window for g in games), f"{len(games)} games show their windows")

    figures = {}
    for due, game, moment, how in sorted(plan, key=lambda p: p[0]):
        time.sleep(max(0.0, due - time.monotonic()))
        if game.program.poll() is not None:
            x.check(False, f"{game.name}: the game is still running at its moment")
            continue
        asked_at = game.end(how, display)
        ended = game.finish()
        latency = game.ended_at - asked_at if ended else None
        figures[game.name] = latency
        events = game.events()
        last = events[-1] if events else {}
        expected = ENDINGS[how]
        x.check(ended and game.exit_code == expected and latency <= EXIT_LATENCY,
                f"{how} during the {moment}: exit code {expected} within "
                f"{1000 * EXIT_LATENCY:.0f} ms ({game.exit_code}, "
                f"{'no end' if latency is None else f'{1000 * latency:.1f} ms'})")
        x.check(last.get("ev") == "exit" and last.get("code") == expected
                and moment_of(reference, moment, last["t"]),
                f"{how} during the {moment}: the trace ends with exit {expected} at "
                f"{last.get('t')} s, in the {moment}")
        x.check(not os.path.exists(f"/proc/{game.program.pid}") and game.children_before_end == [],
                f"{how} during the {moment}: the process is reaped and had no child processes")
        if game is not loss:
            x.check(game.error_lines() == [], f"{how} during the {moment}: nothing on standard "
                                              f"error ({game.error_lines()})")

    lost_lines = loss.error_lines()
    x.check(lost_lines == [LOSS_LINE], f"the audio device lost in play is said in one line: "
                                       f"{lost_lines}")
    size = os.path.getsize(os.path.join(work, "sound-lost.raw"))
    x.check(size <= SOUND_BYTES_BEFORE_LOSS and x.measured_tones(
        os.path.join(work, "sound-lost.raw")), f"tones were heard until the device went away "
                                               f"({size / 4 / x.RATE:.1f} s of sound)")
    matching, count = same_times(loss.events(), reference)
    x.check(matching and count >= 7, f"without its audio device the game goes on with the times of "
                                     f"a headless run: {count} events to the nanosecond")
    close_final = next(g for g in games if g.name == "close-final-wait")
    matching, count = same_times(close_final.events(), reference)
    x.check(matching and count >= 7, f"with its audio device the same: {count} events")
    print("ms from the request to the end: " +
          ", ".join(f"{name} {1000 * t:.1f}" for name, t in figures.items() if t is not None))


def x_server_killed(plim, work):
    """The X server killed under the game, at a few moments: a line and an exit code, no hang."""
    for moment in ("tone", "second wait", "play"):
        server, display = x.start_xvfb()
        env = dict(os.environ, DISPLAY=f":{display}")
        env.pop("WAYLAND_DISPLAY", None)
        game = Game(plim, env, work, f"x-killed-{moment}".replace(" ", "-"))
        time.sleep(max(0.0, game.shown_at + min(MOMENTS[moment], 8.0) - time.monotonic()))
        killed_at = time.monotonic()
        server.kill()
        server.wait()
        ended = game.finish()
        lines = game.error_lines()
        latency = game.ended_at - killed_at if ended else None
        x.check(ended and game.exit_code not in (0, None) and game.exit_code > 0 and
                len(lines) == 1 and "X" in lines[0],
                f"the X server killed during the {moment}: exit code {game.exit_code} after "
                f"{'no end' if latency is None else f'{1000 * latency:.0f} ms'}, one line: {lines}")


def main():
    plim = os.path.abspath(sys.argv[1])
    kept = os.environ.get("PLIM_E2E_WORK")
    if kept:
        os.makedirs(kept, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="plim-faults-") as scratch:
        work = kept or scratch
        odd_environments(plim, work)
        if "--headless-only" not in sys.argv:
            for tool in ("Xvfb", "xdotool"):
                if not shutil.which(tool):
                    print(f"{tool} is missing: run scripts/setup")
                    return 1
            x.check(become_subreaper(), "this test takes in orphaned processes")
            reference_path = os.path.join(work, "reference.jsonl")
            x.headless(plim, work, "--trace", reference_path)
            reference = x.trace(reference_path)
            server, display = x.start_xvfb()
            env = dict(os.environ, DISPLAY=f":{display}")
            env.pop("WAYLAND_DISPLAY", None)
            killer = threading.Thread(target=x_server_killed, args=(plim, work))
            try:
                killer.start()
                ends_at_moments(plim, env, work, display, reference)
                killer.join()
            finally:
                server.terminate()
                server.wait()
            left = [c for c in children(os.getpid())]
            x.check(left == [], f"no process is left behind ({left})")
    print(f"{len(x.failures)} failed" if x.failures else "all passed")
    return 1 if x.failures else 0


if __name__ == "__main__":
    sys.exit(main())
