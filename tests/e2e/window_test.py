#!/usr/bin/env python3
"""The game in a real window under a virtual X server, with a real pointer and captured sound.

Checks that the board is shown pixel for pixel as the headless host shows the same moment, that
the arrow pointer is composed where the X pointer is, that the plims' tones come out of the audio
device with their frequencies and lengths, that a failing audio device is reported once while the
game plays on, that Ctrl+Break and closing the window end the program with exit code 0, that
SIGINT and SIGTERM end it with 130 and 143, and that without a display it says to use --headless.

Usage: window_test.py PLIM [--only-no-display]
With PLIM_E2E_WORK=DIR the traces, captured sound and error output are kept in DIR.
"""

import array
import json
import os
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time

CLOCK = "10:00:00"
WIDTH, HEIGHT = 640, 480
TITLE = "Zapt the Plim"
RATE = 48000

# The arrow (shape 1) from its top-left pixel, which lies at (x - 1, y + 1) for the pointer at
# (x, y): 'B' black, 'W' white, '.' the screen shows through.
ARROW = [
    ".BB.............",
    ".BWB............",
    ".BWWB...........",
    ".BWWWB..........",
    ".BWWWWB.........",
    ".BWWWWWB........",
    ".BWWWWWWB.......",
    ".BWWWWWWWB......",
    ".BWWWWWWWWB.....",
    ".BWWWWWWWWWB....",
    ".BWWWWWWBBBBB...",
    ".BWBBBWWB.......",
    ".BBB.BWWB.......",
    ".B....BWWB......",
    "......BWWB......",
    ".......BBB......",
]

# Each hole's plim test point, in screen pixels, row by row.
TEST_POINTS = [(65, 102), (219, 102), (396, 102), (546, 102), (64, 235), (219, 229),
               (395, 231), (546, 231), (66, 362), (217, 359), (394, 360), (546, 359)]
PLIM_RGB = (255, 85, 85)  # colour 12

failures = []


def check(condition, message):
    print(("ok   " if condition else "FAIL ") + message, flush=True)
    if not condition:
        failures.append(message)
    return condition


# --- images ------------------------------------------------------------------------------------

class Image:
    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.rgb[i:i + 3])

    def crop(self, left, top, width, height):
        rows = []
        for y in range(height):
            start = 3 * ((top + y) * self.width + left)
            rows.append(self.rgb[start:start + 3 * width])
        return Image(width, height, b"".join(rows))


def parse_ppm(data):
    """Binary PPM images, one after the other, as ImageMagick writes them."""
    images = []
    at = 0
    while at < len(data):
        fields = []
        while len(fields) < 4:
            while data[at:at + 1].isspace():
                at += 1
            if data[at:at + 1] == b"#":
                at = data.index(b"\n", at)
                continue
            end = at
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[at:end])
            at = end
        at += 1
        assert fields[0] == b"P6" and fields[3] == b"255", fields
        width, height = int(fields[1]), int(fields[2])
        images.append(Image(width, height, data[at:at + 3 * width * height]))
        at += 3 * width * height
    return images


def screenshot(env):
    data = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], env=env,
                          check=True, capture_output=True).stdout
    return parse_ppm(data)[0]


def read_pngs(paths):
    data = subprocess.run(["convert", *paths, "-depth", "8", "ppm:-"], check=True,
                          capture_output=True).stdout
    return parse_ppm(data)


def differing_pixels(a, b):
    return sum(1 for i in range(0, len(a.rgb), 3) if a.rgb[i:i + 3] != b.rgb[i:i + 3])


# --- sound -------------------------------------------------------------------------------------

def measured_tones(path):
    """Start, frequency, length (s, Hz, s) of each tone in raw mono float samples: the sound is cut
    into stretches where it is loud, those into pieces of one period from its zero crossings. A
    tone alone in its stretch is measured to a sample; where tones join, to half a period."""
    samples = array.array("f")
    with open(path, "rb") as f:
        samples.frombytes(f.read())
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


# --- the X server and the program --------------------------------------------------------------

def start_xvfb():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                               "-nolisten", "tcp"], pass_fds=(write_end,),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    deadline = time.time() + 20
    while not number.endswith(b"\n") and time.time() < deadline:
        chunk = os.read(read_end, 16)
        if not chunk:
            break
        number += chunk
    os.close(read_end)
    return server, int(number.strip())


def xdotool(env, *args):
    return subprocess.run(["xdotool", *args], env=env, check=True, capture_output=True,
                          text=True, timeout=20).stdout


def find_window(env, program):
    deadline = time.time() + 20
    while time.time() < deadline and program.poll() is None:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", TITLE], env=env,
                               capture_output=True, text=True).stdout.split()
        if found:
            window = found[0]
            geometry = dict(line.split("=") for line in
                            xdotool(env, "getwindowgeometry", "--shell", window).split())
            return window, int(geometry["X"]), int(geometry["Y"]), int(geometry["WIDTH"]), \
                int(geometry["HEIGHT"])
        time.sleep(0.1)
    return None


def close_window(display, window):
    """Asks the window to close as a window manager would: a WM_DELETE_WINDOW client message."""
    connection = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    connection.connect(f"/tmp/.X11-unix/X{display}")
    connection.sendall(struct.pack("<cxHHHHxx", b"l", 11, 0, 0, 0))
    header = connection.recv(8, socket.MSG_WAITALL)
    assert header[0] == 1, "the X server refused the connection"
    connection.recv(struct.unpack("<H", header[6:8])[0] * 4, socket.MSG_WAITALL)

    def atom(name):
        data = name.encode()
        padded = data + b"\0" * (-len(data) % 4)
        connection.sendall(struct.pack("<BBHHxx", 16, 0, 2 + len(padded) // 4, len(data)) + padded)
        reply = connection.recv(32, socket.MSG_WAITALL)
        return struct.unpack("<I", reply[8:12])[0]

    protocols, delete = atom("WM_PROTOCOLS"), atom("WM_DELETE_WINDOW")
    event = struct.pack("<BBHII5I", 33, 32, 0, int(window), protocols, delete, 0, 0, 0, 0)
    connection.sendall(struct.pack("<BBHII", 25, 0, 11, int(window), 0) + event)
    connection.sendall(struct.pack("<BxH", 43, 1))  # GetInputFocus: waits for the above
    connection.recv(32, socket.MSG_WAITALL)
    connection.close()


def start_plim(plim, env, work, name, *args, audio="disk"):
    run_env = dict(env)
    run_env["SDL_AUDIODRIVER"] = audio
    run_env["SDL_DISKAUDIOFILE"] = os.path.join(work, name + ".raw")
    # The disk device's pace: a little slower than real time, so it never runs out of tones.
    run_env["SDL_DISKAUDIODELAY"] = "11"
    stderr = open(os.path.join(work, name + ".err"), "w")
    program = subprocess.Popen([plim, "--clock", CLOCK, "--scale", "1",
                                "--trace", os.path.join(work, name + ".jsonl"), *args],
                               env=run_env, stdout=subprocess.DEVNULL, stderr=stderr)
    return program, time.time()


def finish(program, timeout=10):
    try:
        return program.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        program.kill()
        program.wait()
        return None


def trace(path):
    with open(path) as f:
        return [json.loads(line) for line in f if line.strip()]


def error_lines(work, name):
    with open(os.path.join(work, name + ".err")) as f:
        return [line for line in f.read().splitlines() if not line.startswith("CRITICAL:")]


# --- the scenarios -----------------------------------------------------------------------------

def headless(plim, work, *args):
    subprocess.run([plim, "--headless", "--clock", CLOCK, *args], check=True,
                   stdout=subprocess.DEVNULL, cwd=work, timeout=120)


def arrow_pixels_wrong(image, x, y):
    wrong = 0
    for row, line in enumerate(ARROW):
        for column, mark in enumerate(line):
            expected = {"B": (0, 0, 0), "W": (255, 255, 255)}.get(mark)
            if expected and image.pixel(x - 1 + column, y + 1 + row) != expected:
                wrong += 1
    return wrong


def plims_on(image):
    return [i for i, point in enumerate(TEST_POINTS) if image.pixel(*point) == PLIM_RGB]


def stable_picture(env, geometry, attempts=40):
    _, left, top, width, height = geometry
    previous = screenshot(env).crop(left, top, width, height)
    for _ in range(attempts):
        time.sleep(0.15)
        taken = time.time()
        current = screenshot(env).crop(left, top, width, height)
        if current.rgb == previous.rgb:
            return current, taken
        previous = current
    return None, None


def play_and_look(plim, env, work, display):
    headless(plim, work, "--trace", os.path.join(work, "reference.jsonl"))
    reference = trace(os.path.join(work, "reference.jsonl"))
    play_start = next(e["t"] for e in reference if e["ev"] == "phase" and e["name"] == "play")

    program, started = start_plim(plim, env, work, "play")
    geometry = find_window(env, program)
    if not check(geometry is not None, "the window opens"):
        program.kill()
        return
    window, left, top, width, height = geometry
    check((width, height) == (WIDTH, HEIGHT),
          f"the window is 640 x 480 at scale 1 ({width} x {height})")
    # The machine's pointer where the headless host keeps it, so that both runs play alike.
    xdotool(env, "mousemove", str(left + 320), str(top + 240))

    time.sleep(max(0.0, started + play_start + 1.5 - time.time()))
    picture, taken = stable_picture(env, geometry)
    if not check(picture is not None, "the picture holds still for a moment during play"):
        program.kill()
        return
    seen_at = taken - started
    times = [round(seen_at - 3.0 + 0.05 * k, 2) for k in range(66)]
    shots = []
    for t in times:
        if t > 0:
            shots += ["--shot", f"{t}={os.path.join(work, f'ref-{t}.png')}"]
    headless(plim, work, *shots)
    references = read_pngs([os.path.join(work, f"ref-{t}.png") for t in times if t > 0])
    closest = min(differing_pixels(picture, r) for r in references)
    check(closest == 0, f"the window shows the board pixel for pixel as the headless host does "
                        f"({closest} pixels differ from the closest moment)")

    touched = 0
    deadline = time.time() + 15
    while touched < 2 and time.time() < deadline:
        current = screenshot(env).crop(left, top, width, height)
        holes = plims_on(current)
        if not holes:
            time.sleep(0.2)
            continue
        x, y = TEST_POINTS[holes[0]]
        xdotool(env, "mousemove", str(left + x), str(top + y))
        # The program hides the pointer while it stamps plims, at times for a while (several
        # plims coming up one after the other): look a few times.
        wrong = None
        for _ in range(10):
            time.sleep(0.1)
            after = screenshot(env).crop(left, top, width, height)
            wrong = arrow_pixels_wrong(after, x, y)
            if not wrong:
                break
        check(not wrong, f"the arrow is drawn with its tip at ({x}, {y + 1}) and "
                         f"({x + 1}, {y + 1}) below the X pointer at ({x}, {y}) "
                         f"({wrong} pixels wrong)")
        touched += 1
        time.sleep(0.8)
    check(touched > 0, "a plim comes up to be touched")
    time.sleep(2)

    os.kill(program.pid, signal.SIGTERM)
    check(finish(program) == 143, "SIGTERM ends the program with exit code 143")
    events = trace(os.path.join(work, "play.jsonl"))
    check(any(e["ev"] == "exit" and e["code"] == 143 for e in events),
          "the trace ends with exit 143")
    check(any(e["ev"] == "score" and e["value"] >= 10 for e in events),
          "touching a plim with the pointer scores")
    check(error_lines(work, "play") == [], "nothing is said on standard error")

    tones = measured_tones(os.path.join(work, "play.raw"))
    # The tones of the plims shown before the pointer moved, as the headless run played them.
    moved_at = seen_at - 0.5
    expected = [e for e in reference if e["ev"] == "tone" and 260 <= e["f"] <= 370 and e["d"] == 1
                and e["t"] < moved_at]
    heard = [t for t in tones if 255 <= t["f"] <= 375 and 0.050 <= t["len"] <= 0.063]
    check(len(expected) > 0, f"plims came up before the pointer moved ({len(expected)})")
    matched = all(abs(h["f"] - e["f"]) < 0.01 * e["f"] for h, e in zip(heard, expected))
    check(len(heard) >= len(expected) and matched,
          "the plims' tones are heard in order: " +
          ", ".join(f"{h['f']:.1f} Hz {1000 * h['len']:.1f} ms" for h in heard[:len(expected)]) +
          " for " + ", ".join(f"{e['f']} Hz {1000 * e['len']:.1f} ms" for e in expected))
    check(all(abs(h["len"] - e["len"]) < (0.001 if h["alone"] else 0.5 / e["f"] + 0.001)
              for h, e in zip(heard, expected)),
          "each plim's tone lasts its length: within 1 ms, or half a period where tones join")
    # The opening starts with a run of tones, each starting as the one before ends: they are
    # heard as one stretch of sound without a gap.
    all_tones = [e for e in reference if e["ev"] == "tone"]
    opening = all_tones[:1]
    for tone in all_tones[1:]:
        if abs(opening[-1]["t"] + opening[-1]["len"] - tone["t"]) > 1e-6:
            break
        opening.append(tone)
    first_stretch = tones[0]["stretch"] if tones else None
    run = [t for t in tones if t["stretch"] == first_stretch and t["len"] > 0.05]
    check(len(opening) > 2 and [round(t["f"]) for t in run] == [e["f"] for e in opening],
          f"{len(opening)} back-to-back tones play without a gap: " +
          ", ".join(f"{t['f']:.0f}" for t in run))


def audio_that_cannot_open(plim, env, work):
    program, _ = start_plim(plim, env, work, "mute", audio="no-such-driver")
    geometry = find_window(env, program)
    check(geometry is not None, "the window opens without an audio device")
    time.sleep(2)
    check(program.poll() is None, "the game plays on without sound")
    os.kill(program.pid, signal.SIGINT)
    check(finish(program) == 130, "SIGINT ends the program with exit code 130")
    lines = error_lines(work, "mute")
    check(len(lines) == 1 and "sound" in lines[0], f"one line says there is no sound: {lines}")


def ctrl_break(plim, env, work):
    program, _ = start_plim(plim, env, work, "break", "--nosound")
    geometry = find_window(env, program)
    if not check(geometry is not None, "the window opens"):
        program.kill()
        return
    window, left, top, _, _ = geometry
    xdotool(env, "mousemove", str(left + 320), str(top + 240))
    xdotool(env, "windowfocus", "--sync", window)
    time.sleep(1.5)
    xdotool(env, "key", "ctrl+Pause")
    # The break is seen at the next step of the program, which may be a whole-second delay.
    time.sleep(2)
    check(program.poll() is None, "after Ctrl+Break the program waits for a key")
    xdotool(env, "key", "space")
    check(finish(program) == 0, "a key after Ctrl+Break ends the program with exit code 0")
    events = trace(os.path.join(work, "break.jsonl"))
    check(events and events[-1]["ev"] == "exit" and events[-1]["code"] == 0,
          "the trace ends with exit 0")


def closing_the_window(plim, env, work, display):
    program, _ = start_plim(plim, env, work, "close", "--nosound")
    geometry = find_window(env, program)
    if not check(geometry is not None, "the window opens"):
        program.kill()
        return
    time.sleep(1)
    close_window(display, geometry[0])
    check(finish(program, timeout=5) == 0,
          "closing the window ends the program at once with exit code 0")


def without_a_display(plim, work):
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
    env["XDG_RUNTIME_DIR"] = work  # where a Wayland display would be, and is not
    result = subprocess.run([plim, "--nosound"], env=env, capture_output=True, text=True,
                            timeout=30)
    lines = result.stderr.strip().splitlines()
    check(result.returncode == 1, f"without a display the exit code is 1 ({result.returncode})")
    check(len(lines) == 1 and "--headless" in lines[0], f"one line suggests --headless: {lines}")


def main():
    plim = os.path.abspath(sys.argv[1])
    kept = os.environ.get("PLIM_E2E_WORK")  # a directory to keep the files in, for a look
    if kept:
        os.makedirs(kept, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="plim-e2e-") as scratch:
        work = kept or scratch
        without_a_display(plim, work)
        if "--only-no-display" not in sys.argv:
            for tool in ("Xvfb", "xdotool", "import", "convert"):
                if not shutil.which(tool):
                    print(f"{tool} is missing: run scripts/setup")
                    return 1
            server, display = start_xvfb()
            env = dict(os.environ, DISPLAY=f":{display}")
            env.pop("WAYLAND_DISPLAY", None)
            try:
                play_and_look(plim, env, work, display)
                audio_that_cannot_open(plim, env, work)
                ctrl_break(plim, env, work)
                closing_the_window(plim, env, work, display)
            finally:
                server.terminate()
                server.wait()
    print(f"{len(failures)} failed" if failures else "all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
