"""The page's sound and the window's, each played to a sound server of its own and recorded: the
opening of a game from one start clock, the tones each host asked for from its own trace, and
how the GO tone (the first of the opening's last run) sounds in the recording. Shared by the
test that holds the page against the window and the sound figures of the benchmarks."""

import os
import subprocess

from harness import harmonics, tone_recording
from harness.game import Game
from harness.session import HANG
from harness.sound import NullSink, prefer
from harness.trace import read_trace

CLOCK = "10:00:00.00"
AFTER_OPENING_S = 0.6  # of emulated time past the opening's last tone, before the end
# What the sink's monitor still gives once the page is gone, before the recording ends: what
# it held of the opening's end.
TAIL_S = 0.3
# Left out at either end of the GO tone when it is measured: its ramps and the filters' settling.
EDGE_S = 0.005
# The window's sound server keeps this much of its sound, not one buffer of 20 ms: room for a
# machine with every core busy (the page's browser gets the same room, tests/web/harness.mjs).
WINDOW_SERVER_LATENCY = {"PULSE_LATENCY_MSEC": "60"}
HARMONICS = range(1, 16, 2)  # of the GO tone, measured


def opening_tones(trace):
    """The tones before the play begins, as (start_s, frequency_hz, length_s)."""
    play = next(e["t"] for e in trace if e["ev"] == "phase" and e["name"] == "play")
    return [(e["t"], e["f"], e["len"]) for e in trace if e["ev"] == "tone" and e["t"] < play]


def opening_over(trace):
    """Whether emulated time has gone AFTER_OPENING_S past the opening's last tone."""
    if not any(e["ev"] == "phase" and e["name"] == "play" for e in trace):
        return False
    end = max(t + length for t, _, length in opening_tones(trace))
    return any(e["t"] >= end + AFTER_OPENING_S for e in trace)


def page_opening(session, name, node, play_page, start="now"):
    """The page's opening tones and its recording's path: the page played by PLAY_PAGE
    (tests/web/play_page.mjs) under NODE, in the surroundings of the session's run `name`, started
    by a click on its play button (`start` "click") or by its address (start=now)."""
    env = session.environment(name)
    recording = session.path(name + ".raw")
    trace_path = session.path(name + ".jsonl")
    sink = NullSink(env, recording)
    try:
        # The browser it starts inherits the processor first.
        browser = subprocess.Popen([node, play_page, CLOCK, str(AFTER_OPENING_S), trace_path,
                                    start],
                                   env=dict(env, **sink.audio))
        prefer(browser)
        if browser.wait(timeout=3 * HANG) != 0:
            raise RuntimeError(f"the page did not play its opening (exit {browser.returncode})")
        # The monitor keeps recording; what it held of the opening is in once more has come.
        wanted = os.path.getsize(recording) + int(4 * tone_recording.RATE_HZ * TAIL_S)
        sink.until(lambda: os.path.getsize(recording) >= wanted)
    finally:
        sink.close()
    return opening_tones(read_trace(trace_path)), recording


def window_opening(session, name):
    """The window's opening tones and its recording's path."""
    with Game(session, name, clock=CLOCK, sound="capture", record=False,
                env=WINDOW_SERVER_LATENCY) as game:
        if game.trace.wait_for(lambda _: opening_over(game.trace.events)) is None:
            raise RuntimeError("the window did not play its opening: " + game.state())
        game.end("SIGTERM")
        game.wait()
        return opening_tones(game.trace.events), game.sound_path


def go_tone(samples, tones):
    """Where the GO tone lies in the recording, its edges left out: (first, last) frame, and
    its frequency. The opening's runs are found in order (its tones are whole)."""
    runs = tone_recording.runs_of(tones)
    stretches = tone_recording.loud_stretches(samples, tone_recording.plateau_level(samples))
    start = stretches[len(runs) - 1][0] - tone_recording.RAMP_FRAMES // 2
    tone = runs[-1][0]
    edge = int(EDGE_S * tone_recording.RATE_HZ)
    return start + edge, start + int(tone[2] * tone_recording.RATE_HZ) - edge, tone[1]


def go_tone_sound(samples, go):
    """How the GO tone at `go` (see go_tone) sounds: the level of each of its odd harmonics 1 to
    15, {k: dB}, and its loudness (dB RMS), each as most of the tone has it."""
    first, last, frequency = go
    return harmonics.steady_levels(samples, first, last, frequency, HARMONICS)
