"""A virtual X server for the window benchmarks, and the few X requests they make of it.

The pointer is moved and the window hidden with Xlib itself (through ctypes), so that each move
is timed right where the X server takes it, with no process started in between.
"""

import ctypes
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from harness.xserver import XServer  # noqa: E402


def virtual_display():
    """The end-to-end tests' own virtual X server, on a screen large enough for the window at
    every scale the benchmarks measure; ended with the object."""
    return XServer(width=1920, height=1200)


class Xlib:
    """A connection to the X server: pointer moves, window mapping, and finding a window."""

    def __init__(self, display_name):
        self._x = ctypes.CDLL("libX11.so.6")
        self._x.XOpenDisplay.restype = ctypes.c_void_p
        self._x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self._x.XDefaultRootWindow.restype = ctypes.c_ulong
        self._x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self._x.XWarpPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                         ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                                         ctypes.c_int, ctypes.c_int]
        self._x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self._x.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self._x.XUnmapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self._x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self._display = self._x.XOpenDisplay(display_name.encode())
        if not self._display:
            raise RuntimeError(f"cannot open the X display {display_name}")
        self._root = self._x.XDefaultRootWindow(self._display)

    def move_pointer(self, x, y):
        """Moves the pointer to (x, y) of the root window; gives the monotonic time (ns) just
        before the request, and returns once the server has taken it."""
        before = time.monotonic_ns()
        self._x.XWarpPointer(self._display, 0, self._root, 0, 0, 0, 0, x, y)
        self._x.XSync(self._display, 0)
        return before

    def unmap(self, window):
        """Hides the window as a window manager does on minimising it."""
        self._x.XUnmapWindow(self._display, window)
        self._x.XSync(self._display, 0)

    def map(self, window):
        self._x.XMapWindow(self._display, window)
        self._x.XSync(self._display, 0)

    def close(self):
        self._x.XCloseDisplay(self._display)


def find_window(display_name, title, timeout_s=20):
    """The id and the top-left corner (root coordinates) of the window with the title."""
    env = dict(os.environ, DISPLAY=display_name)
    found = subprocess.run(["timeout", str(timeout_s), "xdotool", "search", "--sync", "--name",
                            title], env=env, capture_output=True, text=True, check=True)
    window = int(found.stdout.split()[0])
    values = geometry(display_name, window)
    return window, values["X"], values["Y"]


def geometry(display_name, window):
    """The window's X, Y (root coordinates), WIDTH and HEIGHT, as xdotool names them."""
    shell = subprocess.run(["xdotool", "getwindowgeometry", "--shell", str(window)],
                           env=dict(os.environ, DISPLAY=display_name), capture_output=True,
                           text=True, check=True).stdout
    return {name: int(value) for name, value in (line.split("=", 1) for line in shell.split())}
