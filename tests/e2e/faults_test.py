#!/usr/bin/env python3
"""Faults and odd surroundings: how the program ends and what it says when things go wrong.

Headless: COMSPEC naming another interpreter or too long ends the game with "Illegal function
call" and exit code 1; a data directory that is missing, empty, unreadable, holds directories in
place of the pictures, or truncated or garbage pictures makes the viewer say so (read through the
printer echo, Ctrl+PrtSc) while the game plays on to its end.

In windows, each game on its own virtual X server, all at once: the window closed, SIGTERM and
SIGINT during a tone, during a one-second wait of the opening, during play, during Pause, at a
run-time error's prompt and during the final wait (after a whole game on a wall clock eight
times faster), and with the window unmapped, end the program well within the shortest of those
waits (half a second of the system's clock) of the request with exit code 0, 143 or 130, reaped,
with no process left behind. Each moment is reached by following the game's trace (and, within
a silent wait, its recording), and the trace's exit is checked to lie in it. The audio device
lost in the middle of a game (the disk device's file stops taking writes: a file size limit with
SIGXFSZ ignored, which SDL reports as a removed device) is said in one line and the game goes on
with the same times until SIGTERM ends it in play. The X server killed under the game ends it
with one line and exit code 1, the trace ending with its exit and the recording complete up to
then.

Usage: faults_test.py PLIM [--headless-only]
With PLIM_E2E_WORK=DIR the traces, recordings, captured sound and error output are kept in DIR.
"""

import ctypes
import os
import random
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402
from harness.trace import is_key, is_phase, popup_hole, without_exit  # noqa: E402

# Seconds from the close request or signal to the process's end: half the one-second wait, so a
# request the wait does not see (ended only by the wait's own end) fails, while a machine with
# every core busy may be some tens of milliseconds late to wake the process.
EXIT_LATENCY = 0.500
PLAY_AND_GAME_OVER = 90 + h.HANG  # the longest wait: from the start to the final wait
PICTURES = ("GRID4.PCX", "HAPPY.PCX")
SOUND_BYTES_BEFORE_LOSS = 4 * h.RATE * 15  # about 15 s of mono float samples, well into play
# Seconds of play after the loss was said: the game goes on as a game without sound does (which
# the final wait's endings on a sped-up wall clock, without an audio device, play to their end).
PLAYS_ON_WITHOUT_SOUND = 10
LOSS_LINE = "plim: the sound device went away; playing on without sound"
ERROR_LINE = "plim: Illegal function call in shell"


# --- headless: odd environments ----------------------------------------------------------------

def headless_run(session, name, data_dir, env=None, user=None):
    """Runs a whole game with the printer echo on from the start; gives the exit code, the printed
    lines (standard output) and standard error."""
    script = session.path("echo.script")
    with open(script, "w") as f:
        f.write("0 key ctrl+prtsc\n")
    result = session.headless(name, "--script", script, data_dir=data_dir, user=user,
                              env=env or session.environment(name), timeout=h.HANG)
    return result.returncode, result.stdout.splitlines(), result.stderr.strip()


def data_directories(session):
    """The odd data directories: name -> (path, the lines the viewer says)."""
    root = session.path("data")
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

    def intact(picture):
        with open(os.path.join(session.data_dir, picture), "rb") as f:
            return f.read()

    not_found = ["HAPPY.PCX not found", "GRID4.PCX not found"]
    made["missing"] = (os.path.join(root, "no-such-directory"), not_found)
    make("empty", lambda p: False, not_found)
    make("directories named like the pictures", lambda p: None, not_found)
    make("truncated pictures", lambda p: intact(p)[:3000 if p == "GRID4.PCX" else 100],
         ["HAPPY.PCX: too short for a PCX file", "GRID4.PCX: picture data ends early"])
    garbage = random.Random(1)
    make("garbage pictures", lambda p: garbage.randbytes(len(intact(p))),
         ["HAPPY.PCX: not a PCX file", "GRID4.PCX: not a PCX file"])
    make("unreadable pictures", intact, not_found)
    for picture in PICTURES:
        os.chmod(os.path.join(made["unreadable pictures"][0], picture), 0)
    return made


def odd_environments(session):
    for name, comspec in (("another interpreter", r"C:\DOS\4DOS.COM"),
                          ("an over-long one", "C:\\" + "X" * 300 + ".COM")):
        env = session.environment("comspec", COMSPEC=comspec)
        code, printed, error = headless_run(session, "comspec", session.data_dir, env)
        session.check(code == 1 and error == ERROR_LINE,
                      f"COMSPEC naming {name}: exit code 1 and 'Illegal function call' "
                      f"({code}, {error!r})")

    for name, (path, said) in data_directories(session).items():
        user = None
        if name == "unreadable pictures" and os.geteuid() == 0:
            user = "nobody"  # root reads whatever it likes
            os.chmod(session.work, 0o755)
        code, printed, error = headless_run(session, "data-dir", path, user=user)
        # Pictures it cannot read are also said on standard error, with where they were looked for.
        expected_error = (f"plim: GRID4.PCX and HAPPY.PCX not found (looked in {path})"
                          if all(line.endswith(" not found") for line in said) else "")
        session.check(code == 0 and printed[:2] == said and printed[-1:] == ["score 0"] and
                      error == expected_error,
                      f"data directory with {name}: the viewer says {said}, the game plays to "
                      f"its end (exit code {code}, printed {printed[:2]}, error {error!r})")


# --- in the window: the moments, and whether an end came in them ------------------------------

def sounding(reference, t):
    return any(e["t"] <= t < e["t"] + e["len"] for e in reference if e["ev"] == "tone")


def phase_at(reference, t):
    return [e["name"] for e in reference if e["ev"] == "phase" and e["t"] <= t][-1]


def wait_after_tone(reference):
    """The first tone of the opening that a wait of half a second or more follows."""
    tones = [e for e in reference if e["ev"] == "tone"]
    return next(a for a, b in zip(tones, tones[1:]) if b["t"] - a["t"] - a["len"] >= 0.5)


def reach_tone(game, reference):
    return game.trace.wait_for(lambda e: e["ev"] == "tone", count=2) is not None


def reach_second_wait(game, reference):
    """The wait follows a tone: once the trace has the tone, the recording shows when the
    emulated time has come to the tone's end (each is written at most a quarter of a second
    late, and the wait lasts longer)."""
    tone = wait_after_tone(reference)
    if not game.trace.wait_for(lambda e: e["ev"] == "tone" and e["t"] == tone["t"]):
        return False
    return game.wait_for_emulated(tone["t"] + tone["len"])


def reach_play(game, reference):
    return game.trace.wait_for(popup_hole, count=2) is not None


def reach_pause(game, reference):
    if not game.trace.wait_for(popup_hole):
        return False
    game.window().key("Pause")
    pressed = game.trace.wait_for(is_key("pause"))
    # The program takes the key at its next look and then waits: the host says so.
    return pressed is not None and game.trace.wait_for_host(
        lambda e: e["ev"] == "waiting" and e["t"] >= pressed["t"]) is not None


def reach_error_prompt(game, reference):
    return game.trace.wait_for(lambda e: e["ev"] == "error") is not None


def reach_final_wait(game, reference):
    return game.trace.wait_for(is_phase("wait"), timeout=PLAY_AND_GAME_OVER) is not None


def reach_unmapped_play(game, reference):
    if not reach_play(game, reference):
        return False
    game.window().unmap()
    return True


def in_tone(reference, events, host_events):
    t = events[-1]["t"]
    return phase_at(reference, t) == "opening" and sounding(reference, t)


def in_second_wait(reference, events, host_events):
    t = events[-1]["t"]
    tone = wait_after_tone(reference)
    return (tone["t"] + tone["len"] <= t and phase_at(reference, t) == "opening" and
            not sounding(reference, t))


def in_play(reference, events, host_events):
    return phase_at(reference, events[-1]["t"]) == "play"


def in_pause(reference, events, host_events):
    """Once the program waits after the Pause key (the pass it was in may still show or hide a
    plim), nothing sounded or scored."""
    keys = [e["t"] for e in events if is_key("pause")(e)]
    waits = [e["t"] for e in host_events if e["ev"] == "waiting" and keys and e["t"] >= keys[-1]]
    return bool(waits) and all(e["ev"] in ("key", "exit") for e in events if e["t"] > waits[0])


def at_error_prompt(reference, events, host_events):
    return len(events) >= 2 and events[-2]["ev"] == "error"


def in_final_wait(reference, events, host_events):
    return phase_at(reference, events[-1]["t"]) == "wait"


# name -> (how the trace shows the game has come to it, whether the end's time lay in it, the
# environment it needs, the wall clock's speed). The moments of the opening last well under a
# second and a test must come to them in time, on the system's clock; the final wait comes after
# a whole game, which a wall clock eight times faster plays in some 13 s: the time from the
# request to the end is the system's all the same.
MOMENTS = {
    "a tone": (reach_tone, in_tone, {}, 1),
    "a one-second wait": (reach_second_wait, in_second_wait, {}, 1),
    "play": (reach_play, in_play, {}, 1),
    "Pause": (reach_pause, in_pause, {}, 1),
    "a run-time error's prompt": (reach_error_prompt, at_error_prompt, {"COMSPEC": "/bin/sh"}, 1),
    "the final wait": (reach_final_wait, in_final_wait, {}, 8),
    "play with the window unmapped": (reach_unmapped_play, in_play, {}, 1),
}
UNMAPPED_ENDINGS = ("SIGTERM", "SIGINT")  # no window manager closes a window it does not show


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


def become_subreaper():
    """Makes this process the one that orphans of the programs are handed to, so that a process
    left behind shows up as a child here."""
    libc = ctypes.CDLL(None, use_errno=True)
    pr_set_child_subreaper = 36
    return libc.prctl(pr_set_child_subreaper, 1, 0, 0, 0) == 0


def end_and_measure(session, game, how, what):
    """Ends the game; checks that it ended in time and was reaped, with no child process.
    Gives the latency in seconds, or None."""
    left_children = children(game.program.pid)
    asked_at = game.end(how)
    ended = game.wait()
    latency = game.ended_at - asked_at if ended else None
    session.check(latency is not None and latency <= EXIT_LATENCY,
                  f"{what}: ends within {1000 * EXIT_LATENCY:.0f} ms of the request "
                  f"({'no end' if latency is None else f'{1000 * latency:.1f} ms'})")
    session.check(not os.path.exists(f"/proc/{game.program.pid}") and left_children == [],
                  f"{what}: the process is reaped and had no child processes {left_children}")
    return latency


def same_events(events, reference):
    """The game's events before its end, or before the first key it was given, are the
    reference's first ones, to the nanosecond."""
    ours = []
    for event in without_exit(events):
        if event["ev"] == "key":
            break
        ours.append(event)
    return ours == reference[:len(ours)], len(ours)


def ending(moment, how, reference, figures):
    reach, lies_in, env, wall_speed = MOMENTS[moment]

    def scenario(session):
        what = f"{how} during {moment}"
        name = f"{how}-{moment}".replace(" ", "-").replace("'", "")
        with h.Game(session, name, env=env, wall_speed=wall_speed) as game:
            reached = game.window() is not None and reach(game, reference)
            if not session.check(reached, f"{what}: the game comes to it" +
                                 ("" if reached else f" ({game.state()})")):
                return
            figures[what] = end_and_measure(session, game, how, what)
            events = game.trace.wait_for_end()
            expected = h.ENDINGS[how]
            codes = (expected, 1) if how == "close" and env else (expected,)
            session.check(game.exit_code in codes,
                          f"{what}: exit code {' or '.join(map(str, codes))} ({game.exit_code})")
            session.check(events and events[-1]["ev"] == "exit" and
                          events[-1]["code"] == game.exit_code and
                          lies_in(reference, events, game.trace.host_events),
                          f"{what}: the trace ends with its exit at "
                          f"{events[-1]['t'] if events else None} s, in {moment}")
            said = [ERROR_LINE] if env else []
            session.check(game.error_lines() == said,
                          f"{what}: standard error says {said} ({game.error_lines()})")
            if not env:
                matching, count = same_events(events, reference)
                session.check(matching, f"{what}: the {count} events before the end are a "
                                        f"headless run's")

    scenario.__name__ = f"{how} during {moment}"
    return scenario


def sound_lost(reference, figures):
    def scenario(session):
        with h.Game(session, "sound-lost", sound="disk",
                    file_size_limit=SOUND_BYTES_BEFORE_LOSS) as game:
            what = "SIGTERM during play after the sound device went away"
            said = game.window() is not None and game.wait_for_said(LOSS_LINE)
            game.trace.poll()
            said_by = game.trace.events[-1]["t"] if game.trace.events else 0
            reached = said and game.trace.wait_for(
                lambda e: e["t"] >= said_by + PLAYS_ON_WITHOUT_SOUND) is not None
            if not session.check(reached, f"with its audio device lost, the game plays on for "
                                          f"{PLAYS_ON_WITHOUT_SOUND} s" +
                                          ("" if reached else f" ({game.state()})")):
                return
            figures[what] = end_and_measure(session, game, "SIGTERM", what)
            lines = game.error_lines()
            session.check(lines == [LOSS_LINE],
                          f"the audio device lost in play is said in one line: {lines}")
            size = os.path.getsize(game.sound_path)
            session.check(size <= SOUND_BYTES_BEFORE_LOSS and h.measured_tones(game.sound_path),
                          f"tones were heard until the device went away "
                          f"({size / 4 / h.RATE:.1f} s of sound)")
            events = game.trace.wait_for_end()
            matching, count = same_events(events, reference)
            after = sum(e["t"] > said_by for e in without_exit(events))
            session.check(matching and after >= 10 and game.exit_code == 143 and
                          in_play(reference, events, game.trace.host_events),
                          f"without its audio device the game goes on with the times of a "
                          f"headless run: {count} events to the nanosecond, {after} after the "
                          f"loss was said, then SIGTERM in play ends it with {game.exit_code}")

    return scenario


def x_server_killed(moment, reference, figures):
    reach = MOMENTS[moment][0]

    def scenario(session):
        what = f"the X server killed during {moment}"
        name = f"x-killed-{moment}".replace(" ", "-")
        with h.Game(session, name) as game:
            window = game.window()
            reached = window is not None and reach(game, reference)
            if not session.check(reached, f"{what}: the game comes to it" +
                                 ("" if reached else f" ({game.state()})")):
                return
            if moment == "play":
                # A hit first, so that the recording holds moves that matter to the replay.
                with h.Player(game, window) as player:
                    player.chase(lambda: game.trace.wait_for(lambda e: e["ev"] == "score",
                                                             timeout=0) is not None)
            killed_at = time.monotonic()
            game.server.kill()
            ended = game.wait()
            latency = game.ended_at - killed_at if ended else None
            figures[what] = latency
            lines = game.error_lines()
            session.check(ended and game.exit_code == 1 and len(lines) == 1 and
                          lines[0].startswith("plim:"),
                          f"{what}: exit code 1 ({game.exit_code}) after "
                          f"{'no end' if latency is None else f'{1000 * latency:.0f} ms'}, "
                          f"one line: {lines}")
            events = game.trace.wait_for_end()
            session.check(events and events[-1]["ev"] == "exit" and events[-1]["code"] == 1,
                          f"{what}: the trace ends with exit 1 ({events[-1:]})")
            replay_trace = session.path(name + "-replay.jsonl")
            replay = session.headless(name + "-replay", "--script", game.record_path,
                                      "--trace", replay_trace, clock=None)
            replayed = h.read_trace(replay_trace) if replay.returncode == 0 else []
            matching, count = same_events(events, replayed)
            session.check(matching and count > 0,
                          f"{what}: the recording replays the {count} events of the trace")

    scenario.__name__ = f"the X server killed during {moment}"
    return scenario


def main():
    with h.Session(sys.argv[1]) as session:
        scenarios = [odd_environments]
        figures = {}
        if "--headless-only" not in sys.argv:
            if h.missing_tool("Xvfb", "xdotool", "import"):
                return 1
            session.check(become_subreaper(), "this test takes in orphaned processes")
            reference_path = session.path("reference.jsonl")
            session.headless("reference", "--trace", reference_path)
            reference = h.read_trace(reference_path)
            for moment in MOMENTS:
                hows = UNMAPPED_ENDINGS if "unmapped" in moment else h.ENDINGS
                scenarios += [ending(moment, how, reference, figures) for how in hows]
            scenarios.append(sound_lost(reference, figures))
            scenarios += [x_server_killed(moment, reference, figures)
                          for moment in ("a tone", "a one-second wait", "play")]
        session.run_all(scenarios)
        if figures:
            left = children(os.getpid())
            session.check(left == [], f"no process is left behind ({left})")
            print("ms from the request to the end: " +
                  ", ".join(f"{what} {1000 * t:.1f}" for what, t in figures.items()
                            if t is not None))
        return session.result()


if __name__ == "__main__":
    sys.exit(main())
