#!/usr/bin/env python3
"""The page sounds as the window does. Each plays its opening from the same start clock to a
PulseAudio server of its own whose only sink is a null sink, recorded from the sink's monitor:
the page in a headless Chromium that plays aloud (tests/web/play_page.mjs), the window on an X
server of its own. The tones each asked for come from its own trace.

Checks that each opening holds all 21 tones whole (each at its frequency, its length within
1 ms, no gap inside a run of back-to-back tones), and that the page's GO tone (the first of the
opening's last run) has the window's odd harmonics 1 to 15, each within 1.5 dB, and its
loudness (RMS) within 1 dB. A machine with every core busy may keep a sound server's client off
the processor past what its buffer holds, and the server then plays a stretch of silence: each
host has up to ATTEMPTS openings to play one whole, the others' faults said on the way.

Usage: hosts_sound_test.py PLIM NODE PLAY_PAGE   (with the browser tests' environment)
With PLIM_E2E_WORK=DIR the traces and the recordings are kept in DIR.
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402
from harness import spectrum, tone_recording  # noqa: E402
from harness.sound import NullSink, prefer  # noqa: E402

CLOCK = "10:00:00.00"
OPENING_TONES = 21
AFTER_OPENING_S = 0.6  # of emulated time past the opening's last tone, before the end
# What the sink's monitor still gives once the page is gone, before the recording ends: what
# it held of the opening's end.
TAIL_S = 0.3
HARMONICS = range(1, 16, 2)
HARMONIC_TOLERANCE_DB = 1.5
LOUDNESS_TOLERANCE_DB = 1.0
# Left out at either end of the GO tone when it is measured: its ramps and the filters' settling.
EDGE_S = 0.005
ATTEMPTS = 5
# The window's sound server keeps this much of its sound, not one buffer of 20 ms: room for a
# machine with every core busy (the page's browser gets the same room, tests/web/harness.mjs).
WINDOW_SERVER_LATENCY = {"PULSE_LATENCY_MSEC": "60"}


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


def page_opening(session, name, node, play_page):
    """The page's opening tones and its recording's path."""
    env = session.environment(name)
    recording = session.path(name + ".raw")
    trace_path = session.path(name + ".jsonl")
    sink = NullSink(env, recording)
    try:
        # The browser it starts inherits the processor first.
        browser = subprocess.Popen([node, play_page, CLOCK, str(AFTER_OPENING_S), trace_path],
                                   env=dict(env, **sink.audio))
        prefer(browser)
        if browser.wait(timeout=3 * h.HANG) != 0:
            raise RuntimeError(f"the page did not play its opening (exit {browser.returncode})")
        # The monitor keeps recording; what it held of the opening is in once more has come.
        wanted = os.path.getsize(recording) + int(4 * tone_recording.RATE_HZ * TAIL_S)
        sink.until(lambda: os.path.getsize(recording) >= wanted)
    finally:
        sink.close()
    return opening_tones(h.read_trace(trace_path)), recording


def window_opening(session, name):
    """The window's opening tones and its recording's path."""
    with h.Game(session, name, clock=CLOCK, sound="capture", record=False,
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


def whole_opening(session, name, play):
    """The samples of the first of ATTEMPTS openings that `play(name_of_attempt)` gives (its
    tones and recording) whole, and its GO tone; nothing when none is."""
    for attempt in range(1, ATTEMPTS + 1):
        tones, path = play(f"{name}-{attempt}")
        samples = tone_recording.read_samples(path)
        problems, worst_length, worst_frequency = tone_recording.check_tones(samples, tones)
        if len(tones) != OPENING_TONES:
            problems.insert(0, f"{len(tones)} tones, not {OPENING_TONES}")
        said = (f"the {name}'s opening, attempt {attempt}: all {OPENING_TONES} tones whole and no "
                f"gap in a run (worst length error {1e3 * worst_length:.2f} ms, frequency "
                f"{100 * worst_frequency:.2f} %)" + "".join(f"\n     {p}" for p in problems))
        if not problems:
            session.check(True, said)
            return samples, go_tone(samples, tones)
        print("note " + said, flush=True)
    session.check(False, f"the {name} played no whole opening in {ATTEMPTS} attempts")
    return None


def main():
    plim, node, play_page = sys.argv[1:4]
    if h.missing_tool("Xvfb", "xdotool", "pulseaudio", "parec"):
        return 1
    with h.Session(plim) as session:
        hosts = {"page": lambda name: page_opening(session, name, node, play_page),
                 "window": lambda name: window_opening(session, name)}
        sounds = {}
        for name, play in hosts.items():
            whole = whole_opening(session, name, play)
            if whole:
                sounds[name] = whole
        if len(sounds) == len(hosts):
            levels = {}
            for name, (samples, (first, last, frequency)) in sounds.items():
                levels[name] = (spectrum.harmonic_levels(samples, first, last, frequency,
                                                         HARMONICS),
                                spectrum.rms_level(samples, first, last))
            (page, page_rms), (window, window_rms) = levels["page"], levels["window"]
            frequency = sounds["page"][1][2]
            for k in HARMONICS:
                session.check(abs(page[k] - window[k]) <= HARMONIC_TOLERANCE_DB,
                              f"the GO tone's harmonic {k} ({k * frequency} Hz): the page's "
                              f"{page[k]:.1f} dB, the window's {window[k]:.1f} dB")
            session.check(abs(page_rms - window_rms) <= LOUDNESS_TOLERANCE_DB,
                          f"the GO tone's loudness: the page's {page_rms:.1f} dB RMS, the "
                          f"window's {window_rms:.1f} dB")
        return session.result()


if __name__ == "__main__":
    sys.exit(main())
