"""A test script's session: its checks, its scratch directory, the isolated surroundings of each
run of the program, and the headless runs."""

import os
import pwd
import shutil
import subprocess
import tempfile
import threading
import traceback

CLOCK = "10:00:00"
WIDTH, HEIGHT = 640, 480
TITLE = "Zapt the Plim"
# Seconds after which a wait that should have ended counts as a hang: far beyond any moment a
# test waits for, even on a machine with every core busy.
HANG = 60

# What the surroundings of the test may hold that would reach the program and change what it
# does: the display, the audio set-up, the player's own directories and session bus.
_LEFT_OUT = ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "HOME", "DBUS_SESSION_BUS_ADDRESS",
             "PULSE_SERVER", "COMSPEC")
_LEFT_OUT_PREFIXES = ("SDL_", "XDG_")
XDG_DIRECTORIES = {"XDG_CONFIG_HOME": "config", "XDG_DATA_HOME": "data",
                   "XDG_STATE_HOME": "state", "XDG_CACHE_HOME": "cache",
                   "XDG_RUNTIME_DIR": "runtime"}


def missing_tool(*tools):
    """The first of `tools` not on the PATH, said on standard output with what installs it;
    nothing when all are there."""
    for tool in tools:
        if not shutil.which(tool):
            print(f"{tool} is missing: run scripts/setup")
            return tool
    return None


class Session:
    """The checks of one test script and the place its runs keep their files. With PLIM_E2E_WORK
    set to a directory, the files are kept there for a look."""

    def __init__(self, plim):
        self.plim = os.path.abspath(plim)
        # The build's pictures, beside the program: never an installed copy.
        self.data_dir = os.path.join(os.path.dirname(self.plim), "data")
        kept = os.environ.get("PLIM_E2E_WORK")
        self._scratch = None if kept else tempfile.TemporaryDirectory(prefix="plim-e2e-")
        self.work = kept or self._scratch.name
        os.makedirs(self.work, exist_ok=True)
        self._lock = threading.Lock()
        self.failures = []

    def __enter__(self):
        return self

    def __exit__(self, *_):
        if self._scratch:
            self._scratch.cleanup()

    def check(self, condition, message):
        with self._lock:
            print(("ok   " if condition else "FAIL ") + message, flush=True)
            if not condition:
                self.failures.append(message)
        return condition

    def path(self, name):
        return os.path.join(self.work, name)

    def environment(self, name, **extra):
        """The program's environment for the run called name: the test's own, without display,
        audio set-up or player directories, with a fresh HOME and XDG directories of its own."""
        home = self.path(name + ".home")
        shutil.rmtree(home, ignore_errors=True)
        env = {k: v for k, v in os.environ.items()
               if k not in _LEFT_OUT and not k.startswith(_LEFT_OUT_PREFIXES)}
        env["HOME"] = home
        for variable, folder in XDG_DIRECTORIES.items():
            env[variable] = os.path.join(home, folder)
            os.makedirs(env[variable], mode=0o700)
        # A bus that is not there, so that no library starts one or reaches the player's.
        env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + os.path.join(home, "no-bus")
        env.update(extra)
        return env

    def headless(self, name, *args, clock=CLOCK, data_dir=None, env=None, user=None,
                 timeout=120):
        """Runs the program headless in the session's directory (user: as that account, with its
        group and no other, where the test runs as root); gives the finished process with its
        standard output and error as text."""
        command = [self.plim, "--headless", "--data-dir", data_dir or self.data_dir]
        if clock:
            command += ["--clock", clock]
        account = pwd.getpwnam(user) if user else None
        return subprocess.run([*command, *args], env=env or self.environment(name),
                              capture_output=True, text=True, cwd=self.work, timeout=timeout,
                              user=account and account.pw_uid, group=account and account.pw_gid,
                              extra_groups=[] if account else None)

    def run_all(self, scenarios):
        """Runs the scenarios (functions of the session) at once, each in a thread; one that
        raises is a failed check, not the end of the others."""
        def guarded(scenario):
            try:
                scenario(self)
            except Exception:  # noqa: BLE001  any fault of a scenario is reported, not lost
                name = getattr(scenario, "__name__", repr(scenario))
                self.check(False, f"{name} raised:\n{traceback.format_exc()}")

        threads = [threading.Thread(target=guarded, args=(s,)) for s in scenarios]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()

    def result(self):
        """The script's exit code, with a last line that sums the checks up."""
        print(f"{len(self.failures)} failed" if self.failures else "all passed", flush=True)
        return 1 if self.failures else 0
