"""The sound a game plays: a sound server of its own that takes it at the pace of the system
clock, as a sound card does, and records it; and the tones found in the recording."""

import array
import os
import subprocess
import time

from harness.session import HANG

RATE = 48000
SINK = "plim"
PULSE_SCRIPT = f"""load-module module-native-protocol-unix
load-module module-null-sink sink_name={SINK} rate={RATE} channels=1 format=float32le
set-default-sink {SINK}
"""


# The sound is the one thing a game cannot play again later: it follows the wall clock, and a
# program kept off the processor for a while plays what is due then, cut. Where the test may,
# the program whose sound is measured gets the processor before the rest of a busy machine.
CAPTURE_NICENESS = -10
# The sound server stands in for a sound card, which takes its samples on time whatever else the
# machine does: where the test may, it and its recorder run at a real-time priority (low: they
# need little of the processor).
SERVER_PRIORITY = 5


def prefer(process):
    """Gives the process just started the processor first, where the test may; before it starts
    its threads and processes, which inherit it."""
    try:
        os.setpriority(os.PRIO_PROCESS, process.pid, CAPTURE_NICENESS)
    except PermissionError:
        pass


def _in_real_time(process):
    """The process just started, with the threads it starts, at SERVER_PRIORITY in real time;
    else preferred as a game is."""
    try:
        os.sched_setscheduler(process.pid, os.SCHED_RR, os.sched_param(SERVER_PRIORITY))
    except PermissionError:
        prefer(process)


class NullSink:
    """A PulseAudio server whose only sink is a null sink, with parec recording the sink's
    monitor into a file as raw mono float samples. SDL's disk audio device, the other way to
    keep the sound, sleeps a whole number of milliseconds after each buffer and keeps no pace
    of its own, least of all on a busy machine. `audio` is what the game's environment needs
    to play to it."""

    def __init__(self, env, recording):
        runtime = env["XDG_RUNTIME_DIR"]
        script = os.path.join(env["HOME"], "null-sink.pa")
        with open(script, "w") as f:
            f.write(PULSE_SCRIPT)
        self._server = subprocess.Popen(
            ["pulseaudio", "-n", "-F", script, "--exit-idle-time=-1", "--daemonize=no"],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _in_real_time(self._server)
        self._recorder = None
        socket = os.path.join(runtime, "pulse", "native")
        self.audio = {"SDL_AUDIODRIVER": "pulseaudio", "PULSE_SERVER": f"unix:{socket}"}
        if not self.until(lambda: os.path.exists(socket)):
            self.close()
            raise RuntimeError("the sound server did not start")
        with open(recording, "wb") as out:
            self._recorder = subprocess.Popen(
                ["parec", "--device", f"{SINK}.monitor", "--raw", "--format=float32le",
                 f"--rate={RATE}", "--channels=1"], env=dict(env, **self.audio), stdout=out,
                stderr=subprocess.DEVNULL)
        _in_real_time(self._recorder)
        # The monitor gives silence from the start: recording has begun once the file grows.
        if not self.until(lambda: os.path.getsize(recording) > 0):
            self.close()
            raise RuntimeError("the sound server's monitor does not record")

    def until(self, condition):
        """Whether condition() came true before a hang or the server's end."""
        deadline = time.monotonic() + HANG
        while not condition():
            if time.monotonic() > deadline or self._server.poll() is not None:
                return False
            time.sleep(0.01)
        return True

    def close(self):
        for process in (self._recorder, self._server):
            if process and process.poll() is None:
                process.terminate()
                process.wait()


def measured_tones(path):
    """Start, frequency, length (s, Hz, s) of each tone in the file: the sound is cut into
    stretches where it is loud, those into pieces of one period from its zero crossings. A tone
    alone in its stretch is measured to a sample; where tones join, to half a period."""
    samples = array.array("f")
    with open(path, "rb") as f:
        data = f.read()
    samples.frombytes(data[:len(data) - len(data) % samples.itemsize])
    if not samples:
        return []
    peak = max(abs(v) for v in samples[::5]) or 1.0
    threshold = 0.4 * peak
    gap = int(0.002 * RATE)
    stretches, start, last = [], None, None
    for i, v in enumerate(samples):
        if abs(v) >= threshold:
            if start is None:
                start = i
            elif i - last > gap:
                stretches.append((start, last))
                start = i
            last = i
    if start is not None:
        stretches.append((start, last))
    tones = []
    for first, end in stretches:
        crossings = [i + samples[i] / (samples[i] - samples[i + 1]) for i in range(first, end)
                     if (samples[i] < 0) != (samples[i + 1] < 0)]
        if len(crossings) < 3:
            continue
        halves = [b - a for a, b in zip(crossings, crossings[1:])]
        pieces, current = [], [0]
        for k in range(1, len(halves)):
            mean = sum(halves[j] for j in current) / len(current)
            if abs(halves[k] - mean) > 0.015 * mean:
                pieces.append(current)
                current = [k]
            else:
                current.append(k)
        pieces.append(current)
        for piece in pieces:
            half = sum(halves[j] for j in piece) / len(piece)
            t0 = first if piece[0] == 0 else crossings[piece[0]]
            t1 = end if piece[-1] == len(halves) - 1 else crossings[piece[-1] + 1]
            tones.append({"t": t0 / RATE, "f": RATE / (2 * half), "len": (t1 - t0) / RATE,
                          "stretch": first, "alone": len(pieces) == 1})
    return tones
