#!/usr/bin/env python3
"""Makes the README's screenshots from a headless game with the simulated player.

Usage: make_screenshots.py PLIM DIRECTORY
Writes DIRECTORY/title.png, play.png and gameover.png: the title written over the holes, a
moment of play just after a plim comes up beside another, and the final wait after GAME OVER. The moments are
read from the game's own trace; the default clock and player seed make the pictures the same on
every run.
"""

import json
import os
import subprocess
import sys
import tempfile

TITLE_LETTERS = len("ZAPT" "THE" "PLIM")  # each letter of the title sounds one tone
PLAY_SHOT_FROM = 45.0  # seconds into play from which a moment of play is looked for
AFTER_COMING_UP = 0.12  # seconds: the plim up, the player's pointer on its way
SCORING_TAKES = 0.5  # seconds from a hit to the score line drawn again
ANOTHER_PLIM_WITHIN = 0.3  # seconds before: another plim that came up, not yet reached
SHOW_TONES = range(260, 371, 10)  # a plim coming up sounds 10 x hole + 250 Hz for a tick
KEY_INTO_THE_WAIT = 1.0  # seconds into the final wait at which a key ends it


def run(plim, data_dir, *args):
    command = [plim, "--headless", "--autoplay", "--data-dir", data_dir, *args]
    done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(f"make_screenshots: {' '.join(command)} failed: {done.stderr.strip()}")


def read_trace(path):
    with open(path) as f:
        return [json.loads(line) for line in f]


def phase_start(trace, name):
    return next(e["t"] for e in trace if e["ev"] == "phase" and e["name"] == name)


def moments(trace):
    """When the title is complete, when a plim has just come up in play, when the final wait
    has begun."""
    opening, play = phase_start(trace, "opening"), phase_start(trace, "play")
    tones = [e for e in trace if e["ev"] == "tone" and opening <= e["t"] < play]
    last_letter = tones[TITLE_LETTERS - 1]
    title = last_letter["t"] + last_letter["len"] + 0.05
    shows = [e["t"] for e in trace
             if e["ev"] == "tone" and e["d"] == 1 and e["f"] in SHOW_TONES]
    hits = [e["t"] for e in trace if e["ev"] == "score" and e["t"] > play]
    coming_up = next(t for t in shows if t > play + PLAY_SHOT_FROM and
                     not any(t - SCORING_TAKES <= hit <= t + AFTER_COMING_UP for hit in hits) and
                     any(t - ANOTHER_PLIM_WITHIN <= other < t for other in shows))
    return title, coming_up + AFTER_COMING_UP, phase_start(trace, "wait")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    plim, directory = sys.argv[1], sys.argv[2]
    data_dir = os.path.join(os.path.dirname(os.path.abspath(plim)), "data")
    os.makedirs(directory, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        trace = os.path.join(work, "game.jsonl")
        run(plim, data_dir, "--trace", trace)
        title, play, wait = moments(read_trace(trace))
        script = os.path.join(work, "key.txt")
        with open(script, "w") as f:
            f.write(f"{wait + KEY_INTO_THE_WAIT:.3f} key space\n")
        run(plim, data_dir, "--script", script,
            "--shot", f"{title:.3f}={os.path.join(directory, 'title.png')}",
            "--shot", f"{play:.3f}={os.path.join(directory, 'play.png')}",
            "--shot", f"end={os.path.join(directory, 'gameover.png')}")


if __name__ == "__main__":
    main()
