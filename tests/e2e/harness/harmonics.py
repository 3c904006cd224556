"""How a stretch of a recording sounds (mono float samples at 48 kHz): the levels of a tone's
harmonics and the stretch's loudness, each in dB of full scale."""

import cmath
import math
import statistics

from harness.tone_recording import RATE_HZ

# A harmonic is looked for this far (a fraction of its frequency) either side of where it lies.
SEARCH = 0.003
SEARCH_STEPS = 3
# A tone is measured in this many stretches (each a few cycles of its fundamental at least).
PARTS = 5


def _amplitude(samples, window, frequency_hz):
    """The amplitude of the sine at `frequency_hz` in the windowed samples."""
    step = cmath.exp(-2j * math.pi * frequency_hz / RATE_HZ)
    turn = 1
    total = 0
    for sample, weight in zip(samples, window):
        total += sample * weight * turn
        turn *= step
    return 2 * abs(total) / sum(window)


def harmonic_levels(samples, first, last, frequency_hz, harmonics):
    """{k: level} of each harmonic k of the tone at `frequency_hz` in frames first to last,
    through a Hann window: the strongest found near k times the frequency, in dB of a full-scale
    sine."""
    part = samples[first:last]
    window = [0.5 - 0.5 * math.cos(2 * math.pi * (n + 0.5) / len(part)) for n in range(len(part))]
    levels = {}
    for k in harmonics:
        around = [k * frequency_hz * (1 + SEARCH * i / SEARCH_STEPS)
                  for i in range(-SEARCH_STEPS, SEARCH_STEPS + 1)]
        amplitude = max(_amplitude(part, window, f) for f in around)
        levels[k] = 20 * math.log10(max(amplitude, 1e-12))
    return levels


def steady_levels(samples, first, last, frequency_hz, harmonics, parts=PARTS):
    """The harmonics' levels ({k: dB}) and the loudness (dB RMS) of the tone in frames first to
    last, each the median over `parts` equal stretches of it. A click inside the tone, as a late
    buffer on a busy machine leaves, spreads over every frequency and would raise the quieter
    harmonics by dBs; it spoils one stretch, not the tone's colour."""
    length = (last - first) // parts
    stretches = [(first + i * length, first + (i + 1) * length) for i in range(parts)]
    levels = [harmonic_levels(samples, a, b, frequency_hz, harmonics) for a, b in stretches]
    loudness = [rms_level(samples, a, b) for a, b in stretches]
    return ({k: statistics.median(level[k] for level in levels) for k in harmonics},
            statistics.median(loudness))


def rms_level(samples, first, last):
    """The loudness of frames first to last: their RMS in dB of full scale."""
    part = samples[first:last]
    return 10 * math.log10(max(sum(s * s for s in part) / len(part), 1e-24))
