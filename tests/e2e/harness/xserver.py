"""A virtual X server of a game's own, with a window manager on it when a test asks, and the
window manager's request to close a window."""

import os
import select
import subprocess
import time

from harness.session import HANG
from harness.window_manager import WindowManager
from harness.x_client import XClient


class XServer:
    """Xvfb on a display number it picks itself (-displayfd), so that servers started at once by
    other tests never clash; ended with the object. It never resets (-noreset): by default it
    does each time its last client leaves, and a client that connects meanwhile is cut off, as
    a program is that opens the display a second time just after closing it."""

    def __init__(self, width=1024, height=768):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,), stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + HANG
        try:
            while not number.endswith(b"\n"):
                left = deadline - time.monotonic()
                if left <= 0 or not select.select([read_end], [], [], left)[0]:
                    break
                chunk = os.read(read_end, 16)
                if not chunk:
                    break
                number += chunk
        finally:
            os.close(read_end)
        if not number.endswith(b"\n"):
            self.close()
            raise RuntimeError("Xvfb did not start")
        self.number = int(number)
        self.name = f":{self.number}"
        self.window_manager = None

    def manage_windows(self, env, log_path, **settings):
        """Starts a window manager on the server, stopped with it, and returns once it manages
        windows. env: the surroundings it runs in (its configuration goes in their
        XDG_CONFIG_HOME); log_path: where its output goes; settings: see WindowManager."""
        self.window_manager = WindowManager(self.number, env, log_path, **settings)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()

    def kill(self):
        """The server lost at once, as when it crashes."""
        self.process.kill()
        self.process.wait()
        self._close_window_manager()

    def _close_window_manager(self):
        if self.window_manager:
            self.window_manager.close()
            self.window_manager = None

    def close(self):
        self._close_window_manager()
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait()

    def close_window(self, window):
        """Asks the window to close as a window manager does: a WM_DELETE_WINDOW client
        message. Gives the monotonic time just before the message went out (the connection
        made before it), and returns once the server has sent it on."""
        with XClient(self.number) as client:
            delete = client.atom("WM_DELETE_WINDOW")
            client.atom("WM_PROTOCOLS")  # known before the moment is taken
            sent_at = time.monotonic()
            client.client_message(window, "WM_PROTOCOLS", [delete, 0])
            client.sync()
        return sent_at
