#!/usr/bin/env python3
"""The game in a window at scale 2 under a virtual X server, measured as a player would meet it.

One session plays a whole game: after the opening the pointer goes round the lanes between the
holes for a while (so that nothing is hit and the main loop keeps its plain rate), one move every
20 ms, then the window is unmapped, as a window manager does on minimising it, and mapped again;
the play runs to its end and the process is stopped with SIGTERM. The window host writes its own
timings (PLIM_STATS) and the game its trace; the processor time comes from /proc.

Start-up is measured apart, over a few launches that end as soon as the window has shown, and
the timing of the sound on a device that keeps real time when there is one (audio_sink.py).

Usage: bench/window_figures.py [PLIM]   (default: build-release/plim); prints the figures.
"""

import json
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time

import process_usage
import xserver

TITLE = "Zapt the Plim"
SCALE = 2
RATE_HZ = 48000
PLAYBACK_DELAY_MS = 35  # the window host's fixed delay of the sound behind the emulated clock
MOVE_PERIOD_S = 0.02
STEP_PX = 6
OPENING_S = 8.5  # from the launch to the play, with room to spare
PLAY_END_S = 101  # from the launch to past the end of play (the opening plus 90 s)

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


# The sound goes to SDL's disk driver unless the caller names another device.
DISK_AUDIO = {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": "/dev/null"}


def launch(plim, display_name, work, audio, *options):
    stats_file = os.path.join(work, "stats.jsonl")
    env = dict(os.environ, DISPLAY=display_name, PLIM_STATS=stats_file, **audio)
    with open(os.path.join(work, "stderr.txt"), "w") as stderr:
        launched_ns = time.monotonic_ns()
        process = subprocess.Popen([plim, "--scale", str(SCALE), *options], env=env,
                                   stdout=subprocess.DEVNULL, stderr=stderr)
    return process, launched_ns, stats_file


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
    """For each pointer move, the time until the end of the first present that draws the pointer
    at the moved-to pixel; moves overtaken by the next before any present showed them are
    counted apart. The last move is looked for in the presents that begin before
    `last_present_ns`."""
    shown = [p for p in presents if p["visible"]]
    lags, overtaken = [], 0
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
    return lags, overtaken


def tone_delays(audio):
    """How long after its emulated time each buffer's sound, and each tone's start, is handed to
    the audio device: wall time of the hand-over minus the wall time that the emulated time of
    its first frame (or of the tone's start) maps to."""
    buffers, onsets = [], []
    for b in audio:
        emulated_ns = (b["first_frame"] + b["lag_frames"]) * 1e9 / RATE_HZ
        buffers.append(b["wall_ns"] - emulated_ns)
        if b["onset_frame"] >= 0:
            onset = b["onset_frame"]
            heard_ns = b["wall_ns"] + max(0, onset - b["first_frame"]) * 1e9 / RATE_HZ
            onsets.append(heard_ns - (onset + b["lag_frames"]) * 1e9 / RATE_HZ)
    return buffers, onsets


def measure_session(plim, display, moving_s=30, hidden_s=10, play_end_s=PLAY_END_S):
    """The figures of one whole game in a window on `display` (a VirtualDisplay)."""
    display_name = display.name
    with tempfile.TemporaryDirectory(prefix="plim-window-") as work:
        trace_file = os.path.join(work, "trace.jsonl")
        process, launched_ns, stats_file = launch(plim, display_name, work, DISK_AUDIO,
                                                  "--trace", trace_file)
        x = xserver.Xlib(display_name)
        try:
            window, left, top = xserver.find_window(display_name, TITLE)
            sleep_until(launched_ns + int(OPENING_S * 1e9))

            moves = []
            xvfb = None
            moving = process_usage.CpuWindow(process.pid).start()
            server = process_usage.CpuWindow(display.process.pid).start()
            moving_from_ns = time.monotonic_ns()
            for i, point in enumerate(lane_points(int(moving_s / MOVE_PERIOD_S))):
                sleep_until(moving_from_ns + int(i * MOVE_PERIOD_S * 1e9))
                moves.append((x.move_pointer(left + SCALE * point[0], top + SCALE * point[1]),
                              point))
            moving.stop()
            server.stop()
            moving_to_ns = time.monotonic_ns()

            x.unmap(window)
            time.sleep(1)
            hidden = process_usage.CpuWindow(process.pid).start()
            time.sleep(hidden_s)
            hidden.stop()
            x.map(window)

            sleep_until(launched_ns + int(play_end_s * 1e9))
            peak_kb = process_usage.peak_rss_kb(process.pid)
            stopped_ns = time.monotonic_ns()
            stop(process)
        finally:
            x.close()
            if process.poll() is None:
                process.kill()
                process.wait()
        stats = read_json_lines(stats_file)
        trace = read_json_lines(trace_file)
        with open(os.path.join(work, "stderr.txt")) as err:
            errors = err.read().strip()

    start_ns = next(e["at_ns"] for e in stats if e["ev"] == "start")
    presents = [e for e in stats if e["ev"] == "present"]
    audio = [e for e in stats if e["ev"] == "audio"]
    in_moving = [p for p in presents if moving_from_ns <= p["began_ns"] <= moving_to_ns]
    lags, overtaken = pointer_lags(moves, presents, moving_to_ns + 100_000_000)
    buffers, onsets = tone_delays(audio)
    play = next((e for e in trace if e["ev"] == "phase" and e["name"] == "play"), None)
    passes = next((e for e in trace if e["ev"] == "passes"), None)
    end = next((e for e in trace if e["ev"] == "exit"), None)
    return {
        "cpu_moving": moving,
        "cpu_hidden": hidden,
        "cpu_server_moving": server,
        "peak_rss_kb": peak_kb,
        "present_new": summary_ms(p["ended_ns"] - p["began_ns"] for p in in_moving if p["new"]),
        "present_pointer": summary_ms(
            p["ended_ns"] - p["began_ns"] for p in in_moving if not p["new"]),
        "present_all": summary_ms(p["ended_ns"] - p["began_ns"] for p in in_moving),
        "presents_per_s": len(in_moving) / ((moving_to_ns - moving_from_ns) / 1e9),
        "pointer_lag": summary_ms(lags),
        "pointer_overtaken": overtaken,
        "pointer_moves": len(moves),
        "host_pointer_lag": summary_ms(p["ended_ns"] - p["moved_ns"] for p in in_moving
                                       if p["moved_ns"] >= moving_from_ns and p["visible"]),
        "tone_buffers": summary_ms(buffers),
        "tone_onsets": summary_ms(onsets),
        "passes": passes["count"] if passes else None,
        "play_s": passes["t"] - play["t"] if passes and play else None,
        "emulated_over_wall": end["t"] / ((stopped_ns - start_ns) / 1e9) if end else None,
        "errors": errors,
    }


def measure_startup(plim, display_name, runs=5):
    """Milliseconds from the launch to the end of the first present, and to the end of the first
    present of a frame that the program drew, for each launch."""
    first, drawn = [], []
    for _ in range(runs):
        with tempfile.TemporaryDirectory(prefix="plim-start-") as work:
            process, launched_ns, stats_file = launch(plim, display_name, work, DISK_AUDIO)
            try:
                xserver.find_window(display_name, TITLE)
                time.sleep(1.5)
            finally:
                stop(process)
            presents = [e for e in read_json_lines(stats_file) if e["ev"] == "present"]
        new = [p for p in presents if p["new"]]
        first.append((presents[0]["ended_ns"] - launched_ns) / 1e6)
        if len(new) >= 2:
            drawn.append((new[1]["ended_ns"] - launched_ns) / 1e6)
    return first, drawn


def measure_tones(plim, display_name, audio, seconds=40, settle_s=3):
    """When the sound of each audio buffer, and of each tone's start, is handed to the device
    behind its emulated time, over `seconds` of the opening and the play, leaving out the first
    `settle_s` while the device starts; and what the audio thread costs meanwhile."""
    with tempfile.TemporaryDirectory(prefix="plim-tones-") as work:
        process, launched_ns, stats_file = launch(plim, display_name, work, audio)
        try:
            xserver.find_window(display_name, TITLE)
            time.sleep(settle_s)
            cpu = process_usage.CpuWindow(process.pid).start()
            sleep_until(launched_ns + int(seconds * 1e9))
            cpu.stop()
        finally:
            stop(process)
        stats = read_json_lines(stats_file)
    audio_buffers = [e for e in stats if e["ev"] == "audio"]
    settled = [b for b in audio_buffers if b["wall_ns"] >= settle_s * 1e9]
    buffers, onsets = tone_delays(settled)
    _, start_onsets = tone_delays([b for b in audio_buffers if b["wall_ns"] < settle_s * 1e9])
    gaps = [(b["wall_ns"] - a["wall_ns"]) / 1e6 for a, b in zip(settled, settled[1:])]
    return {"buffers": summary_ms(buffers), "onsets": summary_ms(onsets),
            "start_onsets": summary_ms(start_onsets),
            "buffer_period_ms": statistics.fmean(gaps) if gaps else None,
            "audio_thread_percent": sum(p for name, p in cpu.thread_percents()
                                        if name.startswith("SDLAudio"))}


def main():
    sys.dont_write_bytecode = True
    import audio_sink

    plim = sys.argv[1] if len(sys.argv) > 1 else "build-release/plim"
    with xserver.VirtualDisplay() as display:
        figures = measure_session(plim, display)
        figures["startup_ms"], figures["first_drawn_ms"] = measure_startup(plim, display.name)
        with audio_sink.NullSink() as sink:
            figures["tones"] = measure_tones(plim, display.name, sink.audio or DISK_AUDIO)
            figures["tones"]["device"] = "null sink" if sink.audio else "disk driver"
    for name, value in figures.items():
        if isinstance(value, process_usage.CpuWindow):
            value = {"percent": round(value.percent(), 2),
                     "threads": [(n, round(p, 2)) for n, p in value.thread_percents() if p > 0]}
        print(f"{name}: {json.dumps(value)}")


if __name__ == "__main__":
    main()
