#!/usr/bin/env python3
"""The game in a real window under a virtual X server, with a real pointer and captured sound.

Checks that the window shows the board pixel for pixel as the headless host shows the same
moment (the game held with Pause, then its recording replayed headless), that the arrow pointer
is composed where the X pointer is, that the tones of the window's trace come out of the audio
device with their frequencies and lengths, that a failing audio device is said once while the
game plays on, that a key after Ctrl+Break ends the program with exit code 0, that without a
display it says to use --headless, and that the options only the headless host takes are usage
errors in the window.

Usage: window_test.py PLIM [--only-no-display]
With PLIM_E2E_WORK=DIR the traces, recordings, captured sound and error output are kept in DIR.
"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402
from harness.pictures import screenshot, with_cursor  # noqa: E402
from harness.trace import is_key, is_phase, popup_hole, without_exit  # noqa: E402

USAGE_EXIT = 2


def pointer_and_board(session):
    """The X pointer chases two plims; then Pause holds the game, and the held picture is the
    one the headless host shows at the end of the recording."""
    with h.Game(session, "board", sound="capture") as game:
        window = game.window()
        if not session.check(window is not None, "the window opens"):
            return
        session.check((window.width, window.height) == (h.WIDTH, h.HEIGHT),
                      f"the window is 640 x 480 at scale 1 ({window.width} x {window.height})")
        window.move_pointer(320, 240)
        if not session.check(game.trace.wait_for(is_phase("play")), "the game comes to play"):
            return
        arrows_wrong = []
        deadline = time.monotonic() + h.HANG
        while len(scores(game)) < 2 and game.running and time.monotonic() < deadline:
            holes = h.plims_on(window.screenshot())
            if not holes:
                continue
            x, y = h.test_points()[holes[0] - 1]
            window.move_pointer(x, y)
            arrows_wrong.append(arrow_shown(game, window, x, y))
        hits = scores(game)
        session.check(len(hits) >= 2 and hits == [10 * (i + 1) for i in range(len(hits))],
                      f"touching a plim with the pointer scores 10 a hit ({hits})")
        session.check(arrows_wrong and all(wrong == 0 for wrong in arrows_wrong),
                      f"the arrow is drawn with its tip just below the X pointer wherever it "
                      f"goes (pixels wrong at each place: {arrows_wrong})")

        window.key("Pause")
        paused = game.trace.wait_for(is_key("pause"))
        recorded = game.wait_for_recorded(lambda line: line.endswith(" key pause"))
        waiting = game.trace.wait_for_host(lambda e: e["ev"] == "waiting")
        held = window.stable_screenshot() if waiting else None
        session.check(paused and recorded and waiting and held,
                      f"Pause holds the game ({waiting}), the trace and the recording have the "
                      f"key")
        game.end("SIGTERM")
        session.check(game.wait() and game.exit_code == 143,
                      f"SIGTERM ends the held game with exit code 143 ({game.exit_code})")
        events = game.trace.wait_for_end()
        session.check(events and events[-1]["ev"] == "exit" and events[-1]["code"] == 143,
                      "the trace ends with exit 143")
        session.check(game.error_lines() == [],
                      f"nothing is said on standard error ({game.error_lines()})")
        heard_as_traced(session, game, events)
        if not held:
            return
        shot = session.path("board-held.png")
        replay = session.headless("board-replay", "--script", game.record_path, "--trace",
                                  session.path("board-replay.jsonl"), "--shot", f"end={shot}",
                                  clock=None)
        if not session.check(replay.returncode == 0 and os.path.exists(shot),
                             f"the recording replays headless ({replay.stderr.strip()})"):
            return
        differing = h.differing_pixels(held, h.read_pngs([shot])[0])
        session.check(differing == 0, f"the window shows the held game pixel for pixel as the "
                                      f"headless host does ({differing} pixels differ)")
        replayed = h.read_trace(session.path("board-replay.jsonl"))
        ours = without_exit(events)
        session.check(ours == replayed[:len(ours)],
                      "the headless replay's trace is the window's up to its end")


def arrow_shown(game, window, x, y):
    """How many of the arrow's pixels are wrong, for the pointer at (x, y) of the window, in the
    window's picture with the desktop's cursor over it, once the cursor shows the game's pointer
    (blank while the program hides it, as it does while it stamps plims, at times for a while);
    None if it never did."""
    deadline = time.monotonic() + h.HANG
    while game.running and time.monotonic() < deadline:
        cursor = window.cursor_image()
        if any(pixel >> 24 for pixel in cursor.pixels):
            screen = with_cursor(screenshot(game.env), cursor)
            return h.arrow_pixels_wrong(
                screen.crop(window.left, window.top, window.width, window.height), x, y)
    return None


def scores(game):
    game.trace.poll()
    return [e["value"] for e in game.trace.events if e["ev"] == "score"]


def heard_as_traced(session, game, events):
    """The plims' tones before the first hit and the opening's back-to-back run, as the
    window's own trace has them, in the captured sound."""
    tones = h.measured_tones(game.sound_path)
    first_score = next((e["t"] for e in events if e["ev"] == "score"), float("inf"))
    expected = [e for e in events if popup_hole(e) and e["t"] < first_score]
    heard = [t for t in tones if 255 <= t["f"] <= 375 and 0.050 <= t["len"] <= 0.063]
    session.check(len(expected) > 0, f"plims came up before the first hit ({len(expected)})")
    matched = all(abs(a["f"] - e["f"]) < 0.01 * e["f"] for a, e in zip(heard, expected))
    session.check(len(heard) >= len(expected) and matched,
                  "the plims' tones are heard in order: " +
                  ", ".join(f"{a['f']:.1f} Hz {1000 * a['len']:.1f} ms"
                            for a in heard[:len(expected)]) +
                  " for " + ", ".join(f"{e['f']} Hz {1000 * e['len']:.1f} ms" for e in expected))
    session.check(all(abs(a["len"] - e["len"]) < (0.001 if a["alone"] else 0.5 / e["f"] + 0.001)
                      for a, e in zip(heard, expected)),
                  "each plim's tone lasts its length: within 1 ms, or half a period where "
                  "tones join")
    # The opening starts with a run of tones, each starting as the one before ends: they are
    # heard as one stretch of sound without a gap.
    traced = [e for e in events if e["ev"] == "tone"]
    opening = traced[:1]
    for tone in traced[1:]:
        if abs(opening[-1]["t"] + opening[-1]["len"] - tone["t"]) > 1e-6:
            break
        opening.append(tone)
    first_stretch = tones[0]["stretch"] if tones else None
    run = [t for t in tones if t["stretch"] == first_stretch and t["len"] > 0.05]
    session.check(len(opening) > 2 and [round(t["f"]) for t in run] == [e["f"] for e in opening],
                  f"{len(opening)} back-to-back tones play without a gap: " +
                  ", ".join(f"{t['f']:.0f}" for t in run))


def audio_that_cannot_open(session):
    with h.Game(session, "mute", sound="broken") as game:
        session.check(game.window() is not None, "the window opens without an audio device")
        session.check(game.trace.wait_for(lambda e: e["ev"] == "tone", count=3) is not None,
                      "the game plays on without sound")
        game.end("SIGINT")
        session.check(game.wait() and game.exit_code == 130,
                      f"SIGINT ends the program with exit code 130 ({game.exit_code})")
        lines = game.error_lines()
        session.check(len(lines) == 1 and lines[0].startswith("plim:") and "sound" in lines[0],
                      f"one line says there is no sound: {lines}")


def ctrl_break(session):
    with h.Game(session, "break", sound="off") as game:
        window = game.window()
        if not session.check(window is not None, "the window opens"):
            return
        window.move_pointer(320, 240)
        game.trace.wait_for(is_phase("play"))
        window.key("ctrl+Pause")
        broken = game.trace.wait_for(is_key("ctrl+break"))
        session.check(broken is not None, "the trace has Ctrl+Break")
        # A key that came before the program has seen the break would go into the key buffer
        # and not end it: the key goes once the trace says the program waits for one.
        waiting = game.trace.wait_for_host(lambda e: e["ev"] == "waiting")
        if not session.check(broken and waiting and waiting["t"] >= broken["t"] and game.running,
                             f"after Ctrl+Break the program waits for a key ({waiting})"):
            return
        window.key("space")
        session.check(game.wait() and game.exit_code == 0,
                      f"a key after Ctrl+Break ends the program with exit code 0 "
                      f"({game.exit_code})")
        events = game.trace.wait_for_end()
        session.check(events and events[-1]["ev"] == "exit" and events[-1]["code"] == 0,
                      "the trace ends with exit 0")
        keys = [e for e in events if e["ev"] == "key"]
        names = [e["name"] for e in keys]
        recorded = [line.split()[-1] for line in game.recording() if " key " in line]
        session.check(names == recorded and "ctrl+break" in names and names[-1] == "space" and
                      names.count("space") == 1 and keys[-1]["t"] > waiting["t"] and
                      events[-1]["t"] - keys[-1]["t"] < 0.001,
                      f"the recording holds the keys the trace has, the one space given in the "
                      f"wait and ending it: {recorded} for {keys}")


def without_a_display(session):
    result = subprocess.run([session.plim, "--nosound", "--data-dir", session.data_dir],
                            env=session.environment("no-display"), capture_output=True, text=True,
                            timeout=h.HANG)
    lines = result.stderr.strip().splitlines()
    session.check(result.returncode == 1,
                  f"without a display the exit code is 1 ({result.returncode})")
    session.check(len(lines) == 1 and "--headless" in lines[0],
                  f"one line suggests --headless: {lines}")


def usage_errors(session):
    script = session.path("clocked.script")
    with open(script, "w") as f:
        f.write(f"clock {h.CLOCK}.00\n1.5 move 100 100\n")
    for what, args in (
            ("--shot without --headless", ["--shot", f"1={session.path('x.png')}"]),
            ("--clock with a script that sets the clock",
             ["--headless", "--script", script, "--clock", h.CLOCK])):
        result = subprocess.run([session.plim, "--data-dir", session.data_dir, *args],
                                env=session.environment("usage"), capture_output=True, text=True,
                                timeout=h.HANG)
        session.check(result.returncode == USAGE_EXIT and result.stderr.startswith("plim:"),
                      f"{what} is a usage error (exit code {result.returncode}, "
                      f"{result.stderr.splitlines()[:1]})")


def main():
    with h.Session(sys.argv[1]) as session:
        scenarios = [without_a_display, usage_errors]
        if "--only-no-display" not in sys.argv:
            if h.missing_tool("Xvfb", "xdotool", "import", "convert", "pulseaudio", "parec"):
                return 1
            scenarios += [pointer_and_board, audio_that_cannot_open, ctrl_break]
        session.run_all(scenarios)
        return session.result()


if __name__ == "__main__":
    sys.exit(main())
