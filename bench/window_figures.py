#!/usr/bin/env python3
"""The game in a window at scale 2 under a virtual X server, measured as a player would meet it.

One session plays a whole game: after the opening the pointer goes round the lanes between the
holes for a while (so that nothing is hit and the main loop keeps its plain rate), one move every
20 ms, then the window is unmapped, as a window manager does on minimising it, and mapped again;
the play runs to its end and the process is stopped with SIGTERM. A version that freezes the
game while it is minimised plays on there for this session (--no-auto-pause), so that every
version plays the same game; a session of its own then measures it frozen: minimised, and
paused with Escape. The window host writes its own
timings (PLIM_STATS) and the game its trace; the processor time comes from /proc, read every few
seconds so that each figure is the median of several short measurements.

Several programs (this version and the one before, say) are measured one after the other on the
same X server: a whole game of each, then a shorter one of each in the other order, for more of
the CPU measurements. Start-up is measured apart, over a few launches of each in turns that end
as soon as the window has shown.

Apart from these, the game in full screen on a 1920 x 1080 screen, the simulated player playing,
with the default fill and at scale 2, each on an X server of its own with a window manager.

Usage: bench/window_figures.py [--full-screen] [PLIM...]   (default: build-release/plim); prints
the figures (--full-screen: only those in full screen). The pictures are taken from the data
directory beside each PLIM.
"""

import contextlib
import json
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time

import dos_emulator
import process_usage
import xserver

TITLE = "Zapt the Plim"
SCALE = 2
CLOCK = "10:00:00"  # the same plims in every session
MOVE_PERIOD_S = 0.02
STEP_PX = 6
OPENING_S = 8.5  # from the launch to the play (6.8 s of emulated time in), with room to spare
PLAY_END_S = 101  # from the launch to past the end of play (the opening plus 90 s)
MOVING_S = 30
HIDDEN_S = 10
SLICE_S = 5  # the CPU while the pointer moves: the median of six measurements of 5 s
HIDDEN_SLICE_S = 2  # and while hidden: of five of 2 s
FULL_SCREEN = (1920, 1080)  # the screen for the full-screen figures
FULL_SCREEN_S = 30  # measured in slices of SLICE_S

# The sound goes to SDL's disk driver, which costs what a device's callbacks cost.
DISK_AUDIO = {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": "/dev/null"}

# Screen points on the green between the holes: the hit test never finds a plim there.
LANES = [(150, 180), (478, 180), (478, 310), (150, 310)]


def lane_points(count):
    """`count` points STEP_PX apart going round the lanes."""
    points = []
    corner = 0
    x, y = LANES[0]
    while len(points) < count:
        tx, ty = LANES[(corner + 1) % len(LANES)]
        while (x, y) != (tx, ty) and len(points) < count:
            x += max(-STEP_PX, min(STEP_PX, tx - x))
            y += max(-STEP_PX, min(STEP_PX, ty - y))
            points.append((x, y))
        corner = (corner + 1) % len(LANES)
    return points


def read_json_lines(path):
    with open(path) as lines:
        return [json.loads(line) for line in lines if line.strip()]


def summary_ms(values_ns):
    """Median, 99th percentile, mean and largest of nanosecond values, in milliseconds."""
    ms = sorted(v / 1e6 for v in values_ns)
    if not ms:
        return None
    return {"count": len(ms), "median": statistics.median(ms),
            "p99": ms[min(len(ms) - 1, int(0.99 * len(ms)))], "mean": statistics.fmean(ms),
            "max": ms[-1], "min": ms[0]}


def launch(plim, display_name, work, *options, scale=SCALE):
    """plim at `scale` (None: the default fill) in surroundings of its own (HOME and XDG
    directories in `work`, the data directory beside it), writing its timings to
    `work`/stats.jsonl."""
    stats_file = os.path.join(work, "stats.jsonl")
    home = os.path.join(work, "home")
    env = dict(os.environ, DISPLAY=display_name, PLIM_STATS=stats_file, HOME=home,
               XDG_CONFIG_HOME=os.path.join(home, "config"),
               XDG_DATA_HOME=os.path.join(home, "data"),
               XDG_STATE_HOME=os.path.join(home, "state"),
               XDG_CACHE_HOME=os.path.join(home, "cache"),
               XDG_RUNTIME_DIR=os.path.join(home, "run"), **DISK_AUDIO)
    os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
    data = os.path.join(os.path.dirname(os.path.abspath(plim)), "data")
    with open(os.path.join(work, "stderr.txt"), "w") as stderr:
        launched_ns = time.monotonic_ns()
        scaling = ["--scale", str(scale)] if scale else []
        process = subprocess.Popen([plim, *scaling, "--clock", CLOCK, "--data-dir", data,
                                    *options], env=env, stdout=subprocess.DEVNULL, stderr=stderr)
    return process, launched_ns, stats_file


@contextlib.contextmanager
def running(plim, display_name, work, *options):
    """plim launched as `launch` does, with a connection to the X server: gives the process, the
    launch time, the timings file and the connection; the process is killed if it is still
    running at the end."""
    process, launched_ns, stats_file = launch(plim, display_name, work, *options)
    x = xserver.Xlib(display_name)
    try:
        yield process, launched_ns, stats_file, x
    finally:
        x.close()
        if process.poll() is None:
            process.kill()
            process.wait()


def stop(process):
    process.send_signal(signal.SIGTERM)
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def sleep_until(deadline_ns):
    delay = (deadline_ns - time.monotonic_ns()) / 1e9
    if delay > 0:
        time.sleep(delay)


def pointer_lags(moves, presents, last_present_ns):
    """For each pointer move, the time until the end of the first present that shows the pointer
    at the moved-to pixel: one that draws it, or one that finds it the desktop's cursor there
    (which the X server draws as the pointer moves); moves overtaken by the next before any
    present showed them are counted apart, and those the cursor showed too. The last move is
    looked for in the presents that begin before `last_present_ns`."""
    shown = [p for p in presents if p["visible"]]
    lags, overtaken, as_cursor = [], 0, 0
    first = 0
    for i, (moved_ns, point) in enumerate(moves):
        next_move_ns = moves[i + 1][0] if i + 1 < len(moves) else last_present_ns
        while first < len(shown) and shown[first]["ended_ns"] < moved_ns:
            first += 1
        hit = None
        for present in shown[first:]:
            if present["began_ns"] > next_move_ns:
                break
            if (present["x"], present["y"]) == point:
                hit = present
                break
        if hit is None:
            overtaken += 1
        else:
            lags.append(hit["ended_ns"] - moved_ns)
            as_cursor += bool(hit.get("cursor"))
    return lags, overtaken, as_cursor


def emulated_origin_ns(stats):
    """When emulated time 0 fell: when the sound device first took samples, where the window
    host says so, else when the host started."""
    starts = {e["ev"]: e["at_ns"] for e in stats if e["ev"] in ("start", "audio_start")}
    return starts.get("audio_start", starts["start"])


def move_round_lanes(x, left, top, cpu, server, moving_s, scale=SCALE):
    """Moves the pointer round the lanes for `moving_s` over a window whose picture is shown
    `scale` times enlarged, marking the CPU readings every SLICE_S; gives each move's time and
    screen point."""
    moves = []
    moves_per_slice = round(SLICE_S / MOVE_PERIOD_S)
    cpu.mark()
    server.mark()
    began_ns = time.monotonic_ns()
    for i, point in enumerate(lane_points(round(moving_s / MOVE_PERIOD_S))):
        sleep_until(began_ns + int(i * MOVE_PERIOD_S * 1e9))
        if i and i % moves_per_slice == 0:
            cpu.mark()
        moves.append((x.move_pointer(left + scale * point[0], top + scale * point[1]), point))
    sleep_until(began_ns + int(moving_s * 1e9))
    cpu.mark()
    server.mark()
    return moves


def freezes(plim):
    """Whether `plim` freezes the game while minimised or paused (and so knows --no-auto-pause)."""
    usage = subprocess.run([plim, "--help"], capture_output=True, text=True).stdout
    return "--no-auto-pause" in usage


def measure_session(plim, display, whole_game=True):
    """The figures of one game in a window on `display` (an XServer): the whole game, or
    only as far as the CPU measurements go (then without the pass count and the pacing)."""
    display_name = display.name
    playing_on = ["--no-auto-pause"] if freezes(plim) else []
    with tempfile.TemporaryDirectory(prefix="plim-window-") as work:
        trace_file = os.path.join(work, "trace.jsonl")
        with running(plim, display_name, work, "--trace", trace_file,
                     *playing_on) as (process, launched_ns, stats_file, x):
            window, left, top = xserver.find_window(display_name, TITLE)
            sleep_until(launched_ns + int(OPENING_S * 1e9))

            moving = process_usage.CpuSampler(process.pid)
            server = process_usage.CpuSampler(display.process.pid)
            moving_from_ns = time.monotonic_ns()
            moves = move_round_lanes(x, left, top, moving, server, MOVING_S)
            moving_to_ns = time.monotonic_ns()

            x.unmap(window)
            time.sleep(1)
            hidden = process_usage.CpuSampler(process.pid).mark()
            for _ in range(round(HIDDEN_S / HIDDEN_SLICE_S)):
                time.sleep(HIDDEN_SLICE_S)
                hidden.mark()
            x.map(window)

            if whole_game:
                sleep_until(launched_ns + int(PLAY_END_S * 1e9))
            peak_kb = process_usage.peak_rss_kb(process.pid)
            stopped_ns = time.monotonic_ns()
            stop(process)
        stats = read_json_lines(stats_file)
        trace = read_json_lines(trace_file)
        with open(os.path.join(work, "stderr.txt")) as err:
            errors = [line.strip() for line in err if line.startswith("plim:")]

    presents = [e for e in stats if e["ev"] == "present"]
    moving_presents = [p for p in presents if moving_from_ns <= p["began_ns"] <= moving_to_ns]
    # Those that drew a frame (the version before drew at every present).
    in_moving = [p for p in moving_presents if p.get("drawn", True)]
    lags, overtaken, as_cursor = pointer_lags(moves, presents, moving_to_ns + 100_000_000)
    play = next((e for e in trace if e["ev"] == "phase" and e["name"] == "play"), None)
    passes = next((e for e in trace if e["ev"] == "passes"), None)
    end = next((e for e in trace if e["ev"] == "exit"), None)
    return {
        "cpu_moving": moving,
        "cpu_hidden": hidden,
        "cpu_server_moving": server,
        "peak_rss_kb": peak_kb,
        "present": summary_ms(p["ended_ns"] - p["began_ns"] for p in in_moving),
        "presents_per_s": len(in_moving) / ((moving_to_ns - moving_from_ns) / 1e9),
        "pointer_lag": summary_ms(lags),
        "pointer_overtaken": overtaken,
        "pointer_as_cursor": as_cursor,
        "pointer_moves": len(moves),
        "host_pointer_lag": summary_ms(p["ended_ns"] - p["moved_ns"] for p in moving_presents
                                       if p["moved_ns"] >= moving_from_ns and p["visible"]),
        "passes": passes["count"] if passes else None,
        "play_s": passes["t"] - play["t"] if passes and play else None,
        "emulated_over_wall": (end["t"] / ((stopped_ns - emulated_origin_ns(stats)) / 1e9)
                               if end else None),
        "errors": errors,
    }


def wait_for_play(trace_file, timeout_s=20):
    """Waits until the trace says the play has begun."""
    deadline = time.monotonic() + timeout_s
    while time.monotonic() < deadline:
        if os.path.exists(trace_file) and any(
                e["ev"] == "phase" and e["name"] == "play" for e in read_json_lines(trace_file)):
            return True
        time.sleep(0.1)
    return False


def press(key, display):
    """A key pressed and released in the window under the pointer."""
    subprocess.run(["xdotool", "key", key], check=True, env=dict(os.environ, DISPLAY=display.name))


def measure_frozen(plim, display):
    """The CPU use of `plim` with its game frozen: while minimised (unmapped) and while paused
    with Escape over the shown window, each the median of five measurements of 2 s."""
    with tempfile.TemporaryDirectory(prefix="plim-frozen-") as work:
        trace_file = os.path.join(work, "trace.jsonl")
        figures = {}
        with running(plim, display.name, work, "--trace", trace_file) as (process, _, _, x):
            window, left, top = xserver.find_window(display.name, TITLE)
            if not wait_for_play(trace_file):
                raise RuntimeError(f"{plim}: the play did not begin")
            for how in ("minimised", "escape"):
                if how == "minimised":
                    x.unmap(window)
                else:
                    # Shown again, a key plays on; a moment later Escape freezes it once more.
                    x.move_pointer(left + SCALE * LANES[0][0], top + SCALE * LANES[0][1])
                    press("space", display)
                    time.sleep(0.5)
                    press("Escape", display)
                time.sleep(1)
                cpu = process_usage.CpuSampler(process.pid).mark()
                for _ in range(round(HIDDEN_S / HIDDEN_SLICE_S)):
                    time.sleep(HIDDEN_SLICE_S)
                    cpu.mark()
                figures[f"cpu_frozen_{how}"] = cpu
                if how == "minimised":
                    x.map(window)
            stop(process)
    return figures


def measure_full_screen(plim, scale=None):
    """The CPU use of `plim` in full screen on a FULL_SCREEN virtual X server of its own with a
    window manager, the simulated player playing (--autoplay): with the default fill, or at
    `scale`; the median of slices of SLICE_S over FULL_SCREEN_S, from a second into the play.
    Gives the CPU figures and the window's size as the X server has it."""
    with tempfile.TemporaryDirectory(prefix="plim-full-screen-") as work:
        with xserver.XServer(*FULL_SCREEN) as display:
            display.manage_windows(dict(os.environ, XDG_CONFIG_HOME=os.path.join(work, "wm")),
                                   os.path.join(work, "wm.log"))
            trace_file = os.path.join(work, "trace.jsonl")
            process, _, _ = launch(plim, display.name, work, "--fullscreen", "--autoplay",
                                   "--trace", trace_file, scale=scale)
            try:
                window, _, _ = xserver.find_window(display.name, TITLE)
                if not wait_for_play(trace_file):
                    raise RuntimeError(f"{plim}: the play did not begin")
                time.sleep(1)
                shape = xserver.geometry(display.name, window)
                size = (shape["WIDTH"], shape["HEIGHT"])
                cpu = process_usage.CpuSampler(process.pid).mark()
                for _ in range(round(FULL_SCREEN_S / SLICE_S)):
                    time.sleep(SLICE_S)
                    cpu.mark()
            finally:
                stop(process)
    return process_usage.CpuFigures([cpu]), size


def measure_dos_emulator(display):
    """The CPU use of the DOS emulator running the busy loop, the pointer going round the lanes
    of its window (640 x 480, its own default size) as over the game's, measured as the game's
    is, over MOVING_S in slices of SLICE_S."""
    with dos_emulator.running(display.name, DISK_AUDIO) as process:
        _, left, top = xserver.find_window(display.name, dos_emulator.TITLE)
        time.sleep(2)  # the emulator started and the loop running
        cpu = process_usage.CpuSampler(process.pid)
        x = xserver.Xlib(display.name)
        try:
            move_round_lanes(x, left, top, cpu, process_usage.CpuSampler(display.process.pid),
                             MOVING_S, scale=1)
        finally:
            x.close()
    return cpu


def measure_programs(plims, display):
    """The figures of each of `plims` (name: path) on `display`: a whole game of each in turn,
    then a shorter game of each in the other order, whose CPU measurements go with the whole
    game's (so that a change in the machine's other work over the time weighs on all alike); and
    the start-ups, taken in turns. When dosbox and nasm are there, the DOS emulator's busy loop
    is measured after the whole games and again after the shorter ones ("dos_emulator")."""
    emulator = dos_emulator.available()
    figures = {name: measure_session(plim, display) for name, plim in plims.items()}
    emulator_runs = [measure_dos_emulator(display)] if emulator else []
    shorter = {name: measure_session(plims[name], display, whole_game=False)
               for name in reversed(list(plims))}
    if emulator:
        emulator_runs.append(measure_dos_emulator(display))
    for name, session in figures.items():
        for cpu in ("cpu_moving", "cpu_hidden", "cpu_server_moving"):
            session[cpu] = process_usage.CpuFigures([session[cpu], shorter[name][cpu]])
    if emulator:
        figures["dos_emulator"] = {"cpu_moving": process_usage.CpuFigures(emulator_runs)}
    for name, first in measure_startups(plims, display.name).items():
        figures[name]["startup_ms"] = first
    for name, plim in plims.items():
        if freezes(plim):
            for cpu, sampler in measure_frozen(plim, display).items():
                figures[name][cpu] = process_usage.CpuFigures([sampler])
    return figures


def measure_startups(plims, display_name, runs=5):
    """For each of `plims` (name: path), milliseconds from the launch to the end of the first
    present, for each of `runs` launches; the programs are launched in turns."""
    first = {name: [] for name in plims}
    for _ in range(runs):
        for name, plim in plims.items():
            with tempfile.TemporaryDirectory(prefix="plim-start-") as work:
                process, launched_ns, stats_file = launch(plim, display_name, work)
                try:
                    xserver.find_window(display_name, TITLE)
                    time.sleep(1.5)
                finally:
                    stop(process)
                presents = [e for e in read_json_lines(stats_file)
                            if e["ev"] == "present" and e.get("drawn", True)]
            first[name].append((presents[0]["ended_ns"] - launched_ns) / 1e6)
    return first


def printable(value):
    if isinstance(value, process_usage.CpuFigures):
        return {"median_percent": round(value.median_percent(), 2),
                "range": [round(p, 2) for p in value.percent_range()],
                "threads": [(n, round(p, 2), round(w)) for n, p, w in value.thread_figures()
                            if p > 0]}
    return value


def main():
    sys.dont_write_bytecode = True
    if sys.argv[1:2] == ["--full-screen"]:
        for plim in sys.argv[2:] or ["build-release/plim"]:
            for scale in (None, 2):
                cpu, size = measure_full_screen(plim, scale)
                print(f"{plim} --scale {scale or 'fit'}: window {size[0]} x {size[1]}: "
                      f"{json.dumps(printable(cpu))}")
        return
    plims = sys.argv[1:] or ["build-release/plim"]
    with xserver.virtual_display() as display:
        figures = measure_programs({plim: plim for plim in plims}, display)
    for plim, session in figures.items():
        print(plim)
        for name, value in session.items():
            print(f"  {name}: {json.dumps(printable(value))}")


if __name__ == "__main__":
    main()
