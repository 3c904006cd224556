"""A small X client of the tests' own, speaking the few requests they make without a tool: atoms,
properties, client messages to windows, waiting for a property to change, the pointer's cursor
image (XFixes), the screen's picture or a few of its pixels, and the pointer moved, each in a
request rather than a process."""

import collections
import select
import socket
import struct
import time

from harness.session import HANG

PROPERTY_CHANGE_MASK = 0x400000
SUBSTRUCTURE_NOTIFY_MASK = 0x80000
SUBSTRUCTURE_REDIRECT_MASK = 0x100000
_EVENT_MASK_ATTRIBUTE = 0x800
_PROPERTY_NOTIFY = 28
_ANY_PROPERTY_TYPE = 0


Cursor = collections.namedtuple("Cursor", "x y width height hot_x hot_y pixels")


class XClient:
    """A connection to the X server of display number `number`, without authorisation (the
    tests' servers ask none); closed with the object. Requests that have a reply wait for it;
    the events that arrive meanwhile are kept for wait_for_property."""

    def __init__(self, number, timeout=HANG):
        self._socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self._socket.settimeout(timeout)
        self._socket.connect(f"/tmp/.X11-unix/X{number}")
        self._events = []
        self._socket.sendall(struct.pack("<cxHHHHxx", b"l", 11, 0, 0, 0))
        header = self._receive(8)
        if header[0] != 1:
            self.close()
            raise RuntimeError("the X server refused the connection")
        setup = self._receive(struct.unpack("<H", header[6:8])[0] * 4)
        vendor_length, = struct.unpack("<H", setup[16:18])
        formats = setup[21]
        self._least_significant_first = setup[22] == 0
        first_format = 32 + vendor_length + (-vendor_length % 4)
        self._bits_per_pixel = {setup[i]: setup[i + 1]
                                for i in range(first_format, first_format + 8 * formats, 8)}
        first_screen = first_format + 8 * formats
        self.root, = struct.unpack("<I", setup[first_screen:first_screen + 4])
        self.width, self.height = struct.unpack("<HH", setup[first_screen + 20:first_screen + 24])
        self._atoms = {}

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()

    def close(self):
        self._socket.close()

    def _receive(self, size):
        data = bytearray(size)
        view = memoryview(data)
        got = 0
        while got < size:
            count = self._socket.recv_into(view[got:])
            if not count:
                raise RuntimeError("the X server closed the connection")
            got += count
        return bytes(data)

    def _packet(self):
        """The next reply, error or event the server sends, whole."""
        packet = self._receive(32)
        if packet[0] == 1:
            packet += self._receive(struct.unpack("<I", packet[4:8])[0] * 4)
        return packet

    def _reply(self):
        """The reply to the request just sent, keeping the events that come before it."""
        while True:
            packet = self._packet()
            if packet[0] == 0:
                raise RuntimeError(f"the X server answered error {packet[1]}")
            if packet[0] == 1:
                return packet
            self._events.append(packet)

    def _request(self, opcode, data=0, body=b""):
        padded = body + b"\0" * (-len(body) % 4)
        self._socket.sendall(struct.pack("<BBH", opcode, data, 1 + len(padded) // 4) + padded)

    def atom(self, name):
        if name not in self._atoms:
            text = name.encode()
            self._request(16, 0, struct.pack("<Hxx", len(text)) + text)
            self._atoms[name], = struct.unpack("<I", self._reply()[8:12])
        return self._atoms[name]

    def atom_name(self, atom):
        self._request(17, 0, struct.pack("<I", atom))
        reply = self._reply()
        length, = struct.unpack("<H", reply[8:10])
        return reply[32:32 + length].decode()

    def property(self, window, name):
        """The property's values as 32-bit numbers (atoms, windows, cardinals); [] if unset."""
        self._request(20, 0, struct.pack("<IIIII", window, self.atom(name), _ANY_PROPERTY_TYPE,
                                         0, 1024))
        reply = self._reply()
        value_format, count = reply[1], struct.unpack("<I", reply[16:20])[0]
        if value_format != 32:
            return []
        return list(struct.unpack(f"<{count}I", reply[32:32 + 4 * count]))

    def property_atoms(self, window, name):
        """An atom-list property (such as _NET_WM_STATE) by the atoms' names."""
        return {self.atom_name(atom) for atom in self.property(window, name)}

    def select_input(self, window, mask):
        self._request(2, 0, struct.pack("<III", window, _EVENT_MASK_ATTRIBUTE, mask))

    def client_message(self, window, message_type, values, to=None, mask=0):
        """A 32-bit client message about window, sent to `to` (the window itself by default)
        for the clients that select mask there (the window's owner alone for 0)."""
        values = (list(values) + [0] * 5)[:5]
        event = struct.pack("<BBHII5I", 33, 32, 0, window, self.atom(message_type), *values)
        self._request(25, 0, struct.pack("<II", to or window, mask) + event)

    def sync(self):
        """Returns once the server has carried out every request sent before."""
        self._request(43)  # GetInputFocus
        self._reply()

    def wait_for_property(self, window, name, holds, alive=lambda: True, timeout=HANG):
        """Waits, by the server's own notices, until holds(values) for the window's property
        name; whether it did before alive() turned false or the timeout passed."""
        self.select_input(window, PROPERTY_CHANGE_MASK)
        atom = self.atom(name)
        deadline = time.monotonic() + timeout
        while not holds(self.property(window, name)):
            while not any(event[0] & 0x7F == _PROPERTY_NOTIFY and
                          struct.unpack("<II", event[4:12]) == (window, atom)
                          for event in self._events):
                if not alive() or time.monotonic() > deadline:
                    return False
                if select.select([self._socket], [], [], 0.2)[0]:
                    self._events.append(self._packet())
            self._events.clear()
        return True

    def _ask_image(self, x, y, width, height):
        self._request(73, 2, struct.pack("<IhhHHI", self.root, x, y, width, height, 0xFFFFFFFF))

    def _image_reply(self, width, height):
        """The pixels of the GetImage asked for, as (r, g, b) bytes row by row."""
        reply = self._reply()
        if self._bits_per_pixel.get(reply[1]) != 32 or not self._least_significant_first:
            raise RuntimeError(f"pixels of depth {reply[1]} are not read here")
        data = reply[32:32 + 4 * width * height]
        rgb = bytearray(3 * width * height)
        rgb[0::3], rgb[1::3], rgb[2::3] = data[2::4], data[1::4], data[0::4]
        return bytes(rgb)

    def screen_image(self):
        """The whole screen as the root window shows it (without the cursor): its width, height
        and (r, g, b) bytes row by row."""
        self._ask_image(0, 0, self.width, self.height)
        return self.width, self.height, self._image_reply(self.width, self.height)

    def pixels(self, points):
        """The colours (r, g, b) of the screen's pixels at the points (x, y), as the root window
        shows them (without the cursor): the requests sent at once."""
        for x, y in points:
            self._ask_image(x, y, 1, 1)
        return [tuple(self._image_reply(1, 1)) for _ in points]

    def warp_pointer(self, x, y):
        """The pointer to (x, y) of the screen, as a mouse moves it: the windows under it have
        their motion events."""
        self._request(41, 0, struct.pack("<IIhhHHhh", 0, self.root, 0, 0, 0, 0, x, y))

    def cursor_image(self):
        """The pointer's cursor now (XFixes GetCursorImage): a Cursor with where the pointer is
        on the screen, the image's size and hot spot, and its pixels as premultiplied ARGB
        numbers, row by row."""
        name = b"XFIXES"
        self._request(98, 0, struct.pack("<Hxx", len(name)) + name)
        reply = self._reply()
        if not reply[8]:
            raise RuntimeError("the X server has no XFIXES extension")
        opcode = reply[9]
        self._request(opcode, 0, struct.pack("<II", 4, 0))  # QueryVersion, asked before use
        self._reply()
        self._request(opcode, 4)  # GetCursorImage
        reply = self._reply()
        x, y, width, height, hot_x, hot_y = struct.unpack("<hhHHHH", reply[8:20])
        return Cursor(x, y, width, height, hot_x, hot_y,
                      list(struct.unpack(f"<{width * height}I",
                                         reply[32:32 + 4 * width * height])))
