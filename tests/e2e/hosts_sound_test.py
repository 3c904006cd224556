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
host has up to ATTEMPTS openings to play one whole, the others' faults said on the way; and a
whole opening's GO tone may still come out blurred or with a click in it there, so the two
hosts have up to ATTEMPTS pairs of whole openings to sound alike.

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
HARMONIC_TOLERANCE_DB = 1.5
LOUDNESS_TOLERANCE_DB = 1.0
ATTEMPTS = 5


def whole_opening(session, name, play, host=None):
    """The samples of the first of ATTEMPTS openings that `play(name_of_attempt)` gives (its
    tones and recording) whole, and its GO tone; nothing when none is. `host`: the host's name
    in what is said, `name` when none is given."""
    host = host or name
    for attempt in range(1, ATTEMPTS + 1):
        tones, path = play(f"{name}-{attempt}")
        samples = tone_recording.read_samples(path)
        problems, worst_length, worst_frequency = tone_recording.check_tones(samples, tones)
        if len(tones) != OPENING_TONES:
            problems.insert(0, f"{len(tones)} tones, not {OPENING_TONES}")
        said = (f"the {host}'s opening, attempt {attempt}: all {OPENING_TONES} tones whole and no "
                f"gap in a run (worst length error {1e3 * worst_length:.2f} ms, frequency "
                f"{100 * worst_frequency:.2f} %)" + "".join(f"\n     {p}" for p in problems))
        if not problems:
            session.check(True, said)
            return samples, go_tone(samples, tones)
        print("note " + said, flush=True)
    session.check(False, f"the {host} played no whole opening in {ATTEMPTS} attempts")
    return None


def main():
    plim, node, play_page = sys.argv[1:4]
    if h.missing_tool("Xvfb", "xdotool", "pulseaudio", "parec"):
        return 1
    with h.Session(plim) as session:
        # The page's GO tone against the window's, on up to ATTEMPTS pairs of whole openings: on a
        # busy machine a host's sound may still come out blurred or with a click inside the tone
        # (a clock that strays from the device's moves the tone's edges; a buffer handed over
        # late), which changes its upper harmonics in that recording.
        for attempt in range(1, ATTEMPTS + 1):
            window = whole_opening(session, f"window-{attempt}",
                                   lambda name: window_opening(session, name), "window")
            page = whole_opening(session, f"page-{attempt}",
                                 lambda name: page_opening(session, name, node, play_page), "page")
            if not window or not page:
                break
            (window_levels, window_rms), (page_levels, page_rms) = (go_tone_sound(*window),
                                                                    go_tone_sound(*page))
            frequency = page[1][2]
            said = [(abs(page_levels[k] - window_levels[k]) <= HARMONIC_TOLERANCE_DB,
                     f"the GO tone's harmonic {k} ({k * frequency} Hz): the page's "
                     f"{page_levels[k]:.1f} dB, the window's {window_levels[k]:.1f} dB")
                    for k in HARMONICS]
            said.append((abs(page_rms - window_rms) <= LOUDNESS_TOLERANCE_DB,
                         f"the GO tone's loudness: the page's {page_rms:.1f} dB RMS, the "
                         f"window's {window_rms:.1f} dB"))
            if all(held for held, _ in said) or attempt == ATTEMPTS:
                for held, text in said:
                    session.check(held, text)
                break
            print(f"note the GO tones of attempt {attempt} differ: " +
                  "; ".join(text for held, text in said if not held), flush=True)
        return session.result()


if __name__ == "__main__":
    sys.exit(main())
