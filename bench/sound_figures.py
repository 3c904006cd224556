#!/usr/bin/env python3
"""The window's sound as it reaches the audio device.

The opening, ten fresh starts in a row on each of two devices, each recorded through the
opening's tones and then ended with SIGTERM: every tone of the opening must be there at its
frequency, its length within 1 ms, and no gap inside a run of back-to-back tones. The tones the
program asked for come from the run's own trace. The devices: a private PulseAudio server whose
null sink takes samples at the pace of the system clock, as a sound card does, recorded from the
sink's monitor with parec; and SDL's disk driver, whose raw file is the recording.

Then one whole game on the null sink, the simulated player hitting the plims: from the window
host's own figures (PLIM_STATS), how long after it was due each tone's first sample reached the
device: the median, the spread (largest less smallest) and the largest. Each is given by the
device's own clock (smoothed over its buffers: when the device plays the sample) and by the moment
the audio thread handed the sample's buffer over, which follows that thread's wake-ups: now and
then one comes a few milliseconds late, into room the device still had, and the next on time.

Then, given the browser site, the page against the window, each playing its opening to a null
sink of its own (the page in headless Chromium, fresh, started by a click and by start=now): how
far each tone of each opening lies from its time against the opening's first tone, at worst; and
how far the page's GO tone lies from the window's in each odd harmonic 1 to 15, at worst, and in
loudness (RMS).

Usage: bench/sound_figures.py [PLIM] [--site SITE --node-modules DIR]
(default: build-release/plim); prints one line a figure. The pictures are taken from the data
directory beside PLIM; DIR holds the puppeteer-core of the browser tests.
"""

import argparse
import json
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time

import audio_sink
import xserver  # also puts the end-to-end tests' harness on the path
from harness import tone_recording  # noqa: E402
from harness.host_sounds import go_tone, go_tone_sound, page_opening, window_opening  # noqa: E402
from harness.session import Session as TestSession  # noqa: E402

PLAY_PAGE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web",
                         "play_page.mjs")

STARTS = 10
CLOCK = "10:00:00"
AFTER_OPENING_S = 0.6  # of emulated time past the opening's last tone, before the end
START_TIMEOUT_S = 60
WHOLE_GAME_SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "whole_game.script")


def read_json_lines(path):
    try:
        with open(path) as lines:
            return [json.loads(line) for line in lines if line.endswith("\n")]
    except FileNotFoundError:
        return []


def opening_tones(trace):
    """The tones before the play begins, as (start_s, frequency_hz, length_s)."""
    play = next(e["t"] for e in trace if e["ev"] == "phase" and e["name"] == "play")
    return [(e["t"], e["f"], e["len"]) for e in trace if e["ev"] == "tone" and e["t"] < play]


def wait_for_trace(trace_file, process, done, timeout_s):
    """Follows the trace, flushed as the game goes, until `done(events)` or the process ends."""
    deadline = time.monotonic() + timeout_s
    while time.monotonic() < deadline:
        ended = process.poll() is not None
        events = read_json_lines(trace_file)
        if done(events):
            return events
        if ended:
            break
        time.sleep(0.05)
    raise RuntimeError("the game did not get that far: " + trace_file)


def opening_over(events):
    """Whether emulated time has gone past the opening's last tone, and some way beyond."""
    try:
        tones = opening_tones(events)
    except StopIteration:
        return False
    end = max(t + length for t, _, length in tones)
    return any(e["t"] >= end + AFTER_OPENING_S for e in events)


class Session:
    """plim in its own surroundings: an X display, a data directory, HOME and XDG directories of
    its own, a trace, and the sound device's environment."""

    def __init__(self, plim, display, work, audio, *options):
        self.trace_file = os.path.join(work, "trace.jsonl")
        self.stats_file = os.path.join(work, "stats.jsonl")
        home = os.path.join(work, "home")
        os.makedirs(home, exist_ok=True)
        env = dict(os.environ, DISPLAY=display.name, HOME=home, PLIM_STATS=self.stats_file,
                   XDG_CONFIG_HOME=os.path.join(home, "config"),
                   XDG_DATA_HOME=os.path.join(home, "data"),
                   XDG_CACHE_HOME=os.path.join(home, "cache"),
                   XDG_RUNTIME_DIR=os.path.join(home, "run"), **audio)
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700, exist_ok=True)
        data = os.path.join(os.path.dirname(os.path.abspath(plim)), "data")
        self.process = subprocess.Popen(
            [plim, "--clock", CLOCK, "--data-dir", data, "--trace", self.trace_file, *options],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


class Recording:
    """What the null sink plays, recorded from its monitor into a file as float32 mono 48 kHz."""

    def __init__(self, sink, path):
        self.path = path
        self._out = open(path, "wb")
        env = dict(os.environ, **sink.audio)
        self._process = subprocess.Popen(
            ["parec", "--device", f"{audio_sink.SINK}.monitor", "--format=float32le",
             f"--rate={tone_recording.RATE_HZ}", "--channels=1", "--raw"],
            env=env, stdout=self._out, stderr=subprocess.DEVNULL)
        # The monitor gives silence while nothing plays: recording has begun once it comes.
        for _ in range(100):
            if os.path.getsize(path) > 0:
                return
            time.sleep(0.02)
        self.stop()
        raise RuntimeError("parec records nothing")

    def stop(self):
        time.sleep(0.3)  # what the sink still held when the game ended
        self._process.terminate()
        self._process.wait()
        self._out.close()


def opening_on_null_sink(plim, display, sink, work):
    recording = Recording(sink, os.path.join(work, "sink.raw"))
    session = Session(plim, display, work, sink.audio)
    try:
        events = wait_for_trace(session.trace_file, session.process, opening_over,
                                START_TIMEOUT_S)
    finally:
        session.stop()
        recording.stop()
    return opening_tones(events), recording.path


def opening_on_disk(plim, display, work):
    raw = os.path.join(work, "disk.raw")
    # The driver waits a whole number of milliseconds between buffers: the buffer's 20 ms.
    audio = {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": raw, "SDL_DISKAUDIODELAY": "20"}
    session = Session(plim, display, work, audio)
    try:
        events = wait_for_trace(session.trace_file, session.process, opening_over,
                                START_TIMEOUT_S)
    finally:
        session.stop()
    return opening_tones(events), raw


def check_openings(start_one):
    """`start_one(work)` STARTS times, each giving the opening's tones and the recording:
    (starts whole, [problems of each start], worst length error s, worst frequency error)."""
    whole = 0
    problems = []
    worst_length = worst_frequency = 0
    for i in range(STARTS):
        with tempfile.TemporaryDirectory(prefix="plim-sound-") as work:
            tones, path = start_one(work)
            found, length_error, frequency_error = tone_recording.check_tones(
                tone_recording.read_samples(path), tones)
        if len(tones) != 21:
            found.insert(0, f"the opening had {len(tones)} tones, not 21")
        whole += not found
        problems += [f"start {i + 1}: {p}" for p in found]
        worst_length = max(worst_length, length_error or 0)
        worst_frequency = max(worst_frequency, frequency_error or 0)
    return whole, problems, worst_length, worst_frequency


def tone_start_delays(stats, clock):
    """For each tone's first sample, how long after the tone was due it reached the device
    (seconds): by the moment its buffer was handed over (`clock` "handed_ns"), or by the device's
    own smoothed clock ("device_ns"), less the device's start and the tone's place on the
    timeline."""
    start = next((e["at_ns"] for e in stats if e["ev"] == "audio_start"), None)
    if start is None:
        return []
    return [(e[clock] - start - e["frame"] * 1e9 / tone_recording.RATE_HZ) / 1e9
            for e in stats if e["ev"] == "tone_start"]


def hand_over_lateness(stats):
    """For each buffer, how much later the audio thread handed it over than the device's
    smoothed clock had it due, beyond the usual (seconds)."""
    start = next((e["at_ns"] for e in stats if e["ev"] == "audio_start"), None)
    late = [(e["handed_ns"] - start - e["due_frame"] * 1e9 / tone_recording.RATE_HZ) / 1e9
            for e in stats if e["ev"] == "audio"] if start is not None else []
    usual = statistics.median(late) if late else 0
    return [t - usual for t in late]


def whole_game_stats(plim, display, sink):
    with tempfile.TemporaryDirectory(prefix="plim-sound-") as work:
        session = Session(plim, display, work, sink.audio, "--autoplay", "--script",
                          WHOLE_GAME_SCRIPT)
        try:
            wait_for_trace(session.trace_file, session.process,
                           lambda events: any(e["ev"] == "exit" for e in events), 300)
        finally:
            session.stop()
        return read_json_lines(session.stats_file)


def opening_line(device, figures):
    whole, problems, worst_length, worst_frequency = figures
    line = (f"opening on {device}: {whole} of {STARTS} starts with all 21 tones whole and no gap "
            f"in a run; worst length error {1e3 * worst_length:.2f} ms, worst frequency error "
            f"{100 * worst_frequency:.2f} %")
    return "\n".join([line] + [f"  {p}" for p in problems[:20]])


def in_time_line(name, tones, samples):
    """The line of how far the tones of an opening lie from their times against its first."""
    errors = tone_recording.timing_errors(samples, tones)
    start, error = max(errors, key=lambda e: abs(e[1]))
    within = sum(abs(e) <= 0.005 for _, e in errors)
    return (f"the {name}'s opening against its first tone: {within} of {len(errors)} tones "
            f"within 5 ms, the worst {1e3 * error:+.1f} ms (the tone at {start:.3f} s)")


def page_against_window(plim, site, node_modules):
    """The lines of the page's and the window's openings in time, and of the page's GO tone
    against the window's."""
    os.environ.update(PLIM_SITE=site, PLIM_NODE_MODULES=node_modules)
    lines = []
    with TestSession(plim) as session:
        sounds = {}
        for name, play in (
                ("page (click)",
                 lambda: page_opening(session, "page-click", "node", PLAY_PAGE, "click")),
                ("page", lambda: page_opening(session, "page", "node", PLAY_PAGE, "now")),
                ("window", lambda: window_opening(session, "window"))):
            tones, path = play()
            samples = tone_recording.read_samples(path)
            problems = tone_recording.check_tones(samples, tones)[0]
            if problems:
                return lines + [f"the {name}'s opening not whole: {problems[0]}"]
            lines.append(in_time_line(name, tones, samples))
            sounds[name] = go_tone_sound(samples, go_tone(samples, tones))
    (page, page_rms), (window, window_rms) = sounds["page"], sounds["window"]
    worst = max(page, key=lambda k: abs(page[k] - window[k]))
    return lines + [
        f"the page's GO tone against the window's on null sinks: the odd harmonics 1 to 15 "
        f"within {abs(page[worst] - window[worst]):.2f} dB (the worst, harmonic {worst}), "
        f"the loudness {abs(page_rms - window_rms):.2f} dB apart"]


def main():
    sys.dont_write_bytecode = True
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("plim", nargs="?", default="build-release/plim")
    parser.add_argument("--site")
    parser.add_argument("--node-modules")
    args = parser.parse_args()
    plim = args.plim
    with xserver.virtual_display() as display:
        with audio_sink.NullSink() as sink:
            if not sink.audio:
                print("null sink: PulseAudio is not installed or did not start; "
                      "its figures are left out")
            else:
                print(opening_line("the null sink", check_openings(
                    lambda work: opening_on_null_sink(plim, display, sink, work))), flush=True)
        print(opening_line("the disk driver", check_openings(
            lambda work: opening_on_disk(plim, display, work))), flush=True)
        with audio_sink.NullSink() as sink:
            if sink.audio:
                print_delays(whole_game_stats(plim, display, sink))
    if args.site:
        for line in page_against_window(os.path.abspath(plim), os.path.abspath(args.site),
                                        os.path.abspath(args.node_modules)):
            print(line, flush=True)


def print_delays(stats):
    at_device = tone_start_delays(stats, "device_ns")
    handed = tone_start_delays(stats, "handed_ns")
    if not at_device:
        print("tone-start delay: no tone starts in the figures")
        return

    def ms(value):
        return f"{1e3 * value:.2f} ms"

    def spread(delays):
        median = statistics.median(delays)
        return (f"{ms(max(delays) - min(delays))} ({1e3 * (min(delays) - median):+.2f} to "
                f"{1e3 * (max(delays) - median):+.2f} ms from the median)")

    print(f"tone-start delay over a whole game on the null sink ({len(at_device)} tone starts), "
          f"median: {ms(statistics.median(at_device))} by the device's clock, "
          f"{ms(statistics.median(handed))} by the hand-over")
    print(f"tone-start delay spread: {spread(at_device)} by the device's clock, "
          f"{spread(handed)} by the hand-over")
    print(f"tone-start delay largest: {ms(max(at_device))} by the device's clock, "
          f"{ms(max(handed))} by the hand-over")
    lateness = hand_over_lateness(stats)
    late = [t for t in lateness if t > 0.001]
    print(f"buffers handed over more than 1 ms late (the audio thread woken late): {len(late)} of "
          f"{len(lateness)}, {100 * len(late) / len(lateness):.1f} %, the latest "
          f"{ms(max(lateness))} late")


if __name__ == "__main__":
    main()
