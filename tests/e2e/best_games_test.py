#!/usr/bin/env python3
"""The best games kept by the window, each scenario on its own X server with a window manager and a
state directory of its own: three whole games in one session (one of them scoring nothing), after
which plim --scores lists those that scored best first and each kept replay plays headless to its
game's trace; and a kept game watched in the window (plim --watch best), whose trace is the game's
own, with the replay's note over the picture, and which counts as no game played. The games are
played by a person's moves (harness.player) on a wall clock eight times faster, which keeps and
replays the same games.

With PLIM_E2E_WORK=DIR the traces, recordings, screenshots and error output are kept in DIR.
"""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import harness as h  # noqa: E402
from harness.trace import is_phase  # noqa: E402
from harness.game import wait_for_picture  # noqa: E402
from session_test import game_over_banner, placed  # noqa: E402

# The replay's note near the top: one line of the 8 x 16 font, from row 22, 40 rows high.
NOTE_TOP = 22
NOTE_HEIGHT = 40
WALL_SPEED = 8
FEW_HITS = 5


def scores_listed(session, name, state):
    """plim --scores with the state directory: its exit code and lines."""
    env = session.environment(name, XDG_STATE_HOME=state)
    done = subprocess.run([session.plim, "--scores"], env=env, capture_output=True, text=True,
                          timeout=h.HANG)
    return done.returncode, done.stdout.splitlines()


def games_of(events):
    """The trace of a session, game by game: each starts with its seed."""
    games = []
    for event in events:
        if event["ev"] == "seed":
            games.append([])
        if games:
            games[-1].append(event)
    return games


def final_score(events):
    return max([e["value"] for e in events if e["ev"] == "score"], default=0)


def replays_in(state):
    folder = os.path.join(state, "plim", "replays")
    return sorted(os.listdir(folder)) if os.path.isdir(folder) else []


def three_games_and_the_scores(session):
    state = session.path("three.state")
    shutil.rmtree(state, ignore_errors=True)
    code, listed = scores_listed(session, "three-none", state)
    session.check(code == 0 and len(listed) == 1 and listed[0].startswith("No games kept yet"),
                  f"with nothing kept plim --scores says so and exits 0: {code} {listed}")
    with h.Game(session, "three", sound="off", record=False, window_manager=True,
                env={"XDG_STATE_HOME": state}, wall_speed=WALL_SPEED) as game:
        window = placed(game)
        if not session.check(window is not None, "the window opens"):
            return
        # Three scores apart: games that end with the same score within the same minute are
        # one entry's name, which a person playing in real time never comes to.
        for number, hits in enumerate([None, 0, FEW_HITS], start=1):
            h.play_to_the_final_wait(game, window, hits=hits, seed=number)
            banner = wait_for_picture(game, window, game_over_banner)
            if not session.check(banner is not None, f"game {number} ends with the banner" +
                                 ("" if banner else f" ({game.state()})")):
                return
            banner.save(session.path(f"three-banner-{number}.ppm"))
            window.key("Return" if number < 3 else "Escape")
        session.check(game.wait() and game.exit_code == 0, f"Escape quits with 0 "
                                                           f"({game.exit_code})")
        played = games_of(game.trace.wait_for_end())
    scores = [final_score(events) for events in played]
    session.check(len(played) == 3 and scores[0] > 0, f"three games were played: {scores}")
    # A game that scored nothing is no best game, as it is no best score.
    scored = [score for score in scores if score > 0]
    code, listed = scores_listed(session, "three-scores", state)
    best_first = sorted(scored, reverse=True)
    session.check(code == 0 and [int(line.split()[1]) for line in listed] == best_first and
                  [line.split()[0] for line in listed] == [f"{n}." for n in
                                                           range(1, len(scored) + 1)],
                  f"plim --scores lists the games that scored, the best first: {listed} "
                  f"(played {scores})")
    kept = replays_in(state)
    session.check(sorted(int(name[:-len(".plim")].rsplit("-", 1)[1]) for name in kept) ==
                  sorted(scored), f"a replay is kept for each that scored, named by its score: "
                                  f"{kept}")
    # Each kept replay is its game: played headless it gives the game's trace (the window's
    # times of a game counting from its own start).
    for name in kept:
        trace = session.path(f"three-{name}.jsonl")
        done = session.headless(f"three-{name}", "--script",
                                os.path.join(state, "plim", "replays", name), "--trace", trace,
                                clock=None)
        replayed = h.read_trace(trace) if done.returncode == 0 else []
        session.check(replayed in played, f"the kept replay {name} plays headless to its "
                                          f"game's trace ({len(replayed)} events)")


def watch_a_kept_game(session):
    state = session.path("watch.state")
    shutil.rmtree(state, ignore_errors=True)
    with h.Game(session, "kept", "--once", sound="off", record=False, window_manager=True,
                env={"XDG_STATE_HOME": state}, wall_speed=WALL_SPEED) as game:
        window = placed(game)
        if not session.check(window is not None, "the window opens"):
            return
        h.play_to_the_final_wait(game, window)
        session.check(game.wait() and game.exit_code == 0, "the game ends with --once")
        kept = game.trace.wait_for_end()
    best_games = os.path.join(state, "plim", "best-games")
    best_before = open(best_games).read() if os.path.exists(best_games) else None
    with h.Game(session, "watch", "--watch", "best", "--once", clock=None, sound="off",
                record=False, window_manager=True, env={"XDG_STATE_HOME": state},
                wall_speed=WALL_SPEED) as game:
        window = placed(game)
        if not session.check(window is not None, "the window opens for the replay"):
            return
        game.trace.wait_for(is_phase("play"))

        def noted(picture):
            left = picture.width // 2
            while left > 0 and picture.pixel(left - 1, NOTE_TOP) == h.WHITE:
                left -= 1
            return h.framed(picture, (left, NOTE_TOP, picture.width - 2 * left, NOTE_HEIGHT))

        # The picture keeps changing under the note while the game plays.
        note = wait_for_picture(game, window, noted, stable=False)
        session.check(note is not None, "the replay plays with its note over the picture")
        if note:
            note.save(session.path("watch-note.ppm"))
        session.check(game.wait(3 * h.HANG) and game.exit_code == 0,
                      f"the replay plays to its end by itself and ends with 0 ({game.exit_code})")
        watched = game.trace.wait_for_end()
    session.check(watched == kept, f"the trace of the replay is the kept game's "
                                   f"({len(watched)} and {len(kept)} events)")
    session.check(game.output_lines() == [f"score {final_score(kept)}"],
                  f"its score is the game's: {game.output_lines()}")
    after = open(best_games).read() if os.path.exists(best_games) else None
    session.check(best_before is not None and after == best_before,
                  "watching counts as no game: the best games are as they were")


def main():
    if h.missing_tool("Xvfb", "xdotool", "xwininfo", "import", "convert", "openbox"):
        return 1
    with h.Session(sys.argv[1]) as session:
        session.run_all([three_games_and_the_scores, watch_a_kept_game])
        return session.result()


if __name__ == "__main__":
    sys.exit(main())
