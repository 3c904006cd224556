"""A virtual X server of a game's own, and the one request the tests make of it without a tool:
the window manager's request to close a window."""

import os
import select
import socket
import struct
import subprocess
import time

from harness.session import HANG


class XServer:
    """Xvfb on a display number it picks itself (-displayfd), so that servers started at once by
    other tests never clash; ended with the object. It never resets (-noreset): by default it
    does each time its last client leaves, and a client that connects meanwhile is cut off, as
    a program is that opens the display a second time just after closing it."""

    def __init__(self):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten",
             "tcp", "-noreset"], pass_fds=(write_end,), stdout=subprocess.DEVNULL,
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

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()

    def kill(self):
        """The server lost at once, as when it crashes."""
        self.process.kill()
        self.process.wait()

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait()

    def close_window(self, window):
        """Asks the window to close as a window manager does: a WM_DELETE_WINDOW client
        message. Gives the monotonic time just before the message went out (the connection
        made before it), and returns once the server has sent it on."""
        connection = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        connection.connect(f"/tmp/.X11-unix/X{self.number}")
        with connection:
            connection.sendall(struct.pack("<cxHHHHxx", b"l", 11, 0, 0, 0))
            header = connection.recv(8, socket.MSG_WAITALL)
            if header[0] != 1:
                raise RuntimeError("the X server refused the connection")
            connection.recv(struct.unpack("<H", header[6:8])[0] * 4, socket.MSG_WAITALL)

            def atom(name):
                data = name.encode()
                padded = data + b"\0" * (-len(data) % 4)
                connection.sendall(struct.pack("<BBHHxx", 16, 0, 2 + len(padded) // 4,
                                               len(data)) + padded)
                reply = connection.recv(32, socket.MSG_WAITALL)
                return struct.unpack("<I", reply[8:12])[0]

            protocols, delete = atom("WM_PROTOCOLS"), atom("WM_DELETE_WINDOW")
            event = struct.pack("<BBHII5I", 33, 32, 0, window, protocols, delete, 0, 0, 0, 0)
            sent_at = time.monotonic()
            connection.sendall(struct.pack("<BBHII", 25, 0, 11, window, 0) + event)
            connection.sendall(struct.pack("<BxH", 43, 1))  # GetInputFocus: waits for the above
            connection.recv(32, socket.MSG_WAITALL)
        return sent_at
