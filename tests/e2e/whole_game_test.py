#!/usr/bin/env python3
"""A whole game in a real window under a virtual X server, played with the real X pointer by a
person's moves (harness.player), recorded and replayed headless. Its wall clock runs eight times
faster: the game's flow, screens and trace are those of the same game on the system's clock.

Checks that touching a plim scores (the score line on the screen changes, the trace counts 10 a
hit), and that the final screen holds "GAME" "OVER" in colour 1 over the top two rows, plims in
the bottom row, the full time bar (its last part red) and the score line; a key then ends the
program with exit code 0. The game's recording says the clock it was played on, and replayed
headless it gives the window's trace event for event, to the nanosecond, and the same score line.
A game on the system's clock, its sound captured, plays a hit's rising sweep.

Usage: whole_game_test.py PLIM
With PLIM_E2E_WORK=DIR the trace, recording, captured sound and error output are kept in DIR.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402
from harness.trace import is_phase, popup_hole  # noqa: E402

LETTER_RGB = (0, 0, 170)   # colour 1
BAR_RGB = (85, 255, 255)   # colour 11
WHITE = (255, 255, 255)
SCORE_DIGITS = (527, 439, 600, 465)  # where the digits of the score line stand, in pixels
WALL_SPEED = 8
SOUND_BEHIND = 1.5  # seconds of play after which the sound has played what came before
HITS_A_LOOK = 5  # hits between two looks at the sound recorded so far


def is_score(event):
    return event["ev"] == "score"


def score_digits(image):
    left, top, right, bottom = SCORE_DIGITS
    return image.crop(left, top, right - left, bottom - top).rgb


def play(session, game, window):
    """Chases plims until play ends; checks that the score line changes at the first hit."""
    game.trace.wait_for(is_phase("play"))
    game.trace.wait_for(popup_hole)
    before_first_hit = window.screenshot()
    with h.Player(game, window) as player:
        player.place(320, 20)
        player.chase(lambda: game.trace.wait_for(is_score, timeout=0) is not None)
        changed = False
        deadline = time.monotonic() + h.HANG
        while game.running and not changed and time.monotonic() < deadline:
            changed = score_digits(window.screenshot()) != score_digits(before_first_hit)
        session.check(changed, "the score line changes after the first hit")
        player.chase(lambda: game.trace.wait_for(is_phase("gameover"), timeout=0) is not None)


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
    header = [line for line in recording if " " in line and not line[0].isdigit()]
    session.check(header[:1] == [f"clock {h.CLOCK}.00"] and
                  f"wall-speed {WALL_SPEED}" in header and
                  sum(" move " in line for line in recording) > 10,
                  f"the recording starts with the clock, says the wall clock's speed and holds "
                  f"the pointer's moves ({header}, {len(recording)} lines)")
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
    with h.Game(session, "game", wall_speed=WALL_SPEED) as game:
        window = game.window()
        if not session.check(window is not None, "the window opens"):
            return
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
        replayed_headless(session, game, events)


def sweep_heard(path):
    """Whether the sound recorded in the file holds a hit's whole rising sweep, 1000 to 1480 Hz."""
    sweep = [round(1000 + 30 * k) for k in range(17)]
    heard = [round(t["f"] / 10) * 10 for t in h.measured_tones(path)]
    return any(all(abs(heard[i + k] - sweep[k]) <= 10 for k in range(17))
               for i in range(len(heard) - 16))


def a_hit_is_heard(session):
    """On the system's clock, the sound captured: a hit's sweep. A busy machine may cut a sweep
    short, and the sound is the one thing that cannot come later: the sound recorded so far is
    looked at after every few hits, once the sound has played them, until a whole sweep is in
    it or play is over."""
    with h.Game(session, "heard", sound="capture", record=False) as game:
        window = game.window()
        if not session.check(window is not None, "the window opens with sound"):
            return
        game.trace.wait_for(is_phase("play"))
        looked_after, heard = 0, False

        def heard_or_over():
            nonlocal looked_after, heard
            hit = game.trace.wait_for(is_score, count=looked_after + HITS_A_LOOK, timeout=0)
            if hit and game.trace.wait_for(lambda e: e["t"] > hit["t"] + SOUND_BEHIND,
                                           timeout=0):
                looked_after += HITS_A_LOOK
                heard = sweep_heard(game.sound_path)
            return heard or game.trace.wait_for(is_phase("gameover"), timeout=0) is not None

        with h.Player(game, window) as player:
            player.place(320, 20)
            player.chase(heard_or_over)
        game.end("close")
        session.check(game.wait() and game.exit_code == 0,
                      f"the window closed with exit code 0 ({game.state()})")
        session.check(game.error_lines() == [], f"nothing on standard error "
                                                f"({game.error_lines()})")
        session.check(heard, f"a hit's rising sweep, 1000 to 1480 Hz, is in the captured sound "
                             f"(looked at after {looked_after} hits)")


def main():
    if h.missing_tool("Xvfb", "xdotool", "import", "pulseaudio", "parec"):
        return 1
    with h.Session(sys.argv[1]) as session:
        session.run_all([whole_game, a_hit_is_heard])
        return session.result()


if __name__ == "__main__":
    sys.exit(main())
