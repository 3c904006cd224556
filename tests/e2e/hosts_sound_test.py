#!/usr/bin/env python3
"""The page sounds as the window does, and in time from its first tone. Each plays its opening
from the same start clock to a PulseAudio server of its own whose only sink is a null sink,
recorded from the sink's monitor: the window on an X server of its own, once; the page in a
headless Chromium that plays aloud (tests/web/play_page.mjs), twice, each time fresh: started
by a click on its play button, as a player starts it, and by its address (start=now). The tones
each asked for come from its own trace.

Checks that each opening holds all 21 tones whole (each at its frequency, its length within
1 ms, no gap inside a run of back-to-back tones) and each tone where it should be against the
opening's first, within 5 ms; and that the page's GO tone (the first of the opening's last run)
has the window's odd harmonics 1 to 15, each within 1.5 dB, and its loudness (RMS) within 1 dB.
Each is judged on the host's first opening. Only a recording without any sound at all, where the
audio device or the sound server never started (a step outside the program), is played again,
said on the way, up to TRIES in all; needing every try fails.

Usage: hosts_sound_test.py PLIM NODE PLAY_PAGE   (with the browser tests' environment)
With PLIM_E2E_WORK=DIR the traces and the recordings are kept in DIR.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as h  # noqa: E402
from harness import tone_recording  # noqa: E402
from harness.host_sounds import (HARMONICS, go_tone, go_tone_sound, page_opening,  # noqa: E402
                                 window_opening)

OPENING_TONES = 21
TIMING_TOLERANCE_S = 0.005
HARMONIC_TOLERANCE_DB = 1.5
LOUDNESS_TOLERANCE_DB = 1.0
TRIES = 3


def recorded_opening(session, host, run, play):
    """The tones and the samples of the host's opening as `play(name)` plays and records it under
    the session's run `name` (`run`, then `run`-tryN); played again only while nothing at all was
    recorded. None when the sound came on no try but the last, which fails."""
    for attempt in range(1, TRIES + 1):
        tones, path = play(run if attempt == 1 else f"{run}-try{attempt}")
        samples = tone_recording.read_samples(path)
        if tone_recording.peak(samples, 0, len(samples)) > 0:
            break
        if attempt < TRIES:
            print(f"try {attempt} of {TRIES}: the {host}'s recording holds no sound at all, its "
                  f"audio device or sound server never started: trying again", flush=True)
    held = session.check(attempt < TRIES, f"the {host}'s sound is recorded, on try {attempt} of "
                                          f"{TRIES}")
    return (tones, samples) if held else None


def whole_opening(session, host, tones, samples):
    """Whether the host's opening holds all its tones whole, said."""
    problems, worst_length, worst_frequency = tone_recording.check_tones(samples, tones)
    if len(tones) != OPENING_TONES:
        problems.insert(0, f"{len(tones)} tones, not {OPENING_TONES}")
    return session.check(not problems,
                         f"the {host}'s opening: all {OPENING_TONES} tones whole and no gap in a "
                         f"run (worst length error {1e3 * worst_length:.2f} ms, frequency "
                         f"{100 * worst_frequency:.2f} %)" +
                         "".join(f"\n     {p}" for p in problems))


def opening_in_time(session, host, tones, samples):
    """Whether each tone of the host's opening begins where it should against the first, said."""
    errors = tone_recording.timing_errors(samples, tones)
    late = [(start, error) for start, error in errors if abs(error) > TIMING_TOLERANCE_S]
    worst = max((abs(error) for _, error in errors), default=0)
    return session.check(not late,
                         f"the {host}'s opening in time: {len(errors) - len(late)} of "
                         f"{len(errors)} tones within {1e3 * TIMING_TOLERANCE_S:.0f} ms of their "
                         f"time against the first (worst {1e3 * worst:.1f} ms)" +
                         "".join(f"\n     the tone at {start:.3f} s comes {1e3 * error:+.1f} ms"
                                 for start, error in late))


def main():
    plim, node, play_page = sys.argv[1:4]
    if h.missing_tool("Xvfb", "xdotool", "pulseaudio", "parec"):
        return 1
    with h.Session(plim) as session:
        openings = {"window": recorded_opening(session, "window", "window",
                                               lambda name: window_opening(session, name))}
        for start in ("click", "now"):
            openings[f"page ({start})"] = recorded_opening(
                session, f"page ({start})", f"page-{start}",
                lambda name, start=start: page_opening(session, name, node, play_page, start))
        whole = {host: opening is not None and whole_opening(session, host, *opening)
                 for host, opening in openings.items()}
        for host, opening in openings.items():
            if whole[host]:
                opening_in_time(session, host, *opening)
        window, page = openings["window"], openings["page (now)"]
        if whole["window"] and whole["page (now)"]:
            (window_levels, window_rms), (page_levels, page_rms) = (
                go_tone_sound(samples, go_tone(samples, tones))
                for tones, samples in (window, page))
            frequency = go_tone(page[1], page[0])[2]
            for k in HARMONICS:
                session.check(abs(page_levels[k] - window_levels[k]) <= HARMONIC_TOLERANCE_DB,
                              f"the GO tone's harmonic {k} ({k * frequency} Hz): the page's "
                              f"{page_levels[k]:.1f} dB, the window's {window_levels[k]:.1f} dB")
            session.check(abs(page_rms - window_rms) <= LOUDNESS_TOLERANCE_DB,
                          f"the GO tone's loudness: the page's {page_rms:.1f} dB RMS, the "
                          f"window's {window_rms:.1f} dB")
        return session.result()


if __name__ == "__main__":
    sys.exit(main())
