"""A sound device that keeps real time, for the tone figures: a private PulseAudio server whose
only sink is a null sink, which takes samples at the pace of the system clock as a sound card
would, in the window's own format (mono float at 48 kHz), so that its monitor records exactly
what was played. SDL's disk driver, the other choice, waits a whole number of milliseconds
between buffers, and a little more, so its timing says little about a real device.
"""

import os
import shutil
import subprocess
import tempfile
import time

SINK = "bench"
PULSE_SCRIPT = f"""load-module module-native-protocol-unix
load-module module-null-sink sink_name={SINK} rate=48000 channels=1 format=float32le
set-default-sink {SINK}
"""


class NullSink:
    """The environment that sends SDL's sound to the null sink, in `audio`; nothing (None) when
    PulseAudio is not installed or does not start."""

    def __init__(self):
        self.audio = None
        self._process = None
        self._work = None
        if not shutil.which("pulseaudio"):
            return
        self._work = tempfile.TemporaryDirectory(prefix="plim-pulse-")
        runtime = os.path.join(self._work.name, "run")
        os.mkdir(runtime, 0o700)
        script = os.path.join(self._work.name, "bench.pa")
        with open(script, "w") as out:
            out.write(PULSE_SCRIPT)
        env = dict(os.environ, XDG_RUNTIME_DIR=runtime, HOME=self._work.name)
        self._process = subprocess.Popen(
            ["pulseaudio", "-n", "-F", script, "--exit-idle-time=-1", "--daemonize=no",
             "--log-target=stderr"], env=env, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        socket = os.path.join(runtime, "pulse", "native")
        for _ in range(50):
            if os.path.exists(socket):
                self.audio = {"SDL_AUDIODRIVER": "pulseaudio", "PULSE_SERVER": f"unix:{socket}"}
                return
            time.sleep(0.1)
        self.close()

    def close(self):
        if self._process and self._process.poll() is None:
            self._process.terminate()
            self._process.wait()
        if self._work:
            self._work.cleanup()
            self._work = None

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()
