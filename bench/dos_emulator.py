"""A DOS emulator (Debian's dosbox) running bench/busy_loop.asm, for the window's CPU figure: a
busy loop of the game's main-loop shape (the BIOS tick, the mouse, the pixel under it, no
waits) under the same X server and with the pointer moved the same way as the game's window.

The program is assembled with nasm into a temporary directory, which the emulator mounts as
drive C: and runs from its configuration file's autoexec; the emulator keeps its defaults (its
cycles among them), with no sound card but the PC speaker, its sound going where the game's
goes (SDL's disk driver).
"""

import contextlib
import os
import subprocess
import tempfile

import debian_tools

BENCH_DIR = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(BENCH_DIR, "busy_loop.asm")
TITLE = "DOSBox"

CONFIG = """[sdl]
fullscreen=false
output=surface
[mixer]
nosound=false
[sblaster]
sbtype=none
[gus]
gus=false
[speaker]
pcspeaker=true
tandy=off
disney=false
[autoexec]
mount c "{drive}"
c:
BUSY.COM
"""


def available():
    """Whether dosbox and nasm are there (installed from Debian when missing, as root)."""
    return debian_tools.ensure("dosbox") and debian_tools.ensure("nasm")


@contextlib.contextmanager
def running(display_name, audio_env):
    """The emulator running the busy loop on `display_name`, in surroundings of its own (HOME
    in a temporary directory); gives the process, ended at the end."""
    with tempfile.TemporaryDirectory(prefix="plim-dos-") as work:
        drive = os.path.join(work, "drive")
        os.mkdir(drive)
        subprocess.run(["nasm", "-f", "bin", "-o", os.path.join(drive, "BUSY.COM"), SOURCE],
                       check=True)
        config = os.path.join(work, "dosbox.conf")
        with open(config, "w") as out:
            out.write(CONFIG.format(drive=drive))
        env = dict(os.environ, DISPLAY=display_name, HOME=work, **audio_env)
        process = subprocess.Popen(["dosbox", "-conf", config, "-noconsole"], cwd=work, env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            yield process
        finally:
            process.terminate()
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
