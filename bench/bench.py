#!/usr/bin/env python3
"""The performance figures of plim against their goals: measures them on a release build, prints
them as a table and writes them, with the machine they were measured on, into
docs/performance.md between its two marker lines.

Usage: bench/bench.py BUILD_DIR [--no-window] [--no-write]
  --no-window  leave out the figures that need a virtual X server
  --no-write   print the table only
"""

import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree

import argparse  # noqa: E402
import datetime  # noqa: E402
import os  # noqa: E402
import platform  # noqa: E402
import re  # noqa: E402
import shutil  # noqa: E402
import subprocess  # noqa: E402
import textwrap  # noqa: E402

import headless_figures  # noqa: E402

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DOC = os.path.join(REPO, "docs", "performance.md")
BEGIN = "<!-- bench: figures begin (written by make bench) -->"
END = "<!-- bench: figures end -->"
FRAME_MS = 1000 / 60


class Row:
    def __init__(self, figure, goal, measured, met, command):
        self.figure, self.goal, self.measured, self.met, self.command = (
            figure, goal, measured, met, command)

    def verdict(self):
        return {True: "met", False: "NOT MET", None: "reported"}[self.met]


def thread_label(name):
    if name.endswith("(main)"):
        return "window's thread"
    if name.startswith("SDLAudio"):
        return "audio thread"
    return "program's thread" if name == "plim" else name


def threads_text(cpu):
    return ", ".join(f"{thread_label(name)} {share:.1f} % ({wakes:.0f} wake-ups/s)"
                     for name, share, wakes in cpu.thread_figures() if share >= 0.05)


def ms(value):
    return f"{value:.2f} ms" if value < 10 else f"{value:.1f} ms"


def spread(summary):
    return (f"median {ms(summary['median'])}, mean {ms(summary['mean'])}, 99th percentile "
            f"{ms(summary['p99'])}, largest {ms(summary['max'])} ({summary['count']})")


def headless_rows(build):
    plim = os.path.join(build, "plim")
    rows = []
    game = headless_figures.whole_game(plim)
    instructions = (f"; {game['instructions'] / 1e6:.0f} M instructions"
                    if game["instructions"] else "")
    key_note = "" if game["key_ends_wait"] else " (the script's key no longer ends the final wait)"
    rows.append(Row(
        "headless whole game (opening, 90 s play, game over, a key ending the final wait): wall "
        "time, and emulated time over it",
        "at least 500 times faster than real time",
        f"{game['emulated_s']:.1f} s emulated in {1000 * game['median_s']:.0f} ms (median of "
        f"{game['runs']}, {game['tool']}; fastest {1000 * game['min_s']:.0f} ms): "
        f"{game['ratio_median']:.0f} times faster (fastest run {game['ratio_best']:.0f})"
        f"{instructions}{key_note}",
        game["ratio_median"] >= 500,
        "`hyperfine -N 'build-release/plim --headless --autoplay --script "
        "bench/whole_game.script'`"))

    plain = headless_figures.pass_rate(plim)
    played = headless_figures.pass_rate(plim, "--autoplay")
    rows.append(Row(
        "main-loop pass rate at the default speed, headless (exact: each request costs 1/10000 s)",
        "1000 a second, within 10 %",
        f"{plain['per_s']:.0f} a second ({plain['passes']} passes in {plain['play_s']:.2f} s of "
        f"play, pointer off the plims); with the simulated player's {played['hits']} hits "
        f"{played['per_s']:.0f} a second (each hit's sweep holds the loop)",
        abs(plain["per_s"] - 1000) <= 100,
        "`build-release/plim --headless --trace t.jsonl`: `passes` over the time from the "
        "`play` phase to it"))

    peaks = headless_figures.peak_rss_kb(headless_figures.whole_game_command(plim))
    peak = max(peaks)
    breakdown = headless_figures.resident_breakdown(headless_figures.whole_game_command(plim))
    detail = ""
    if breakdown:
        groups = breakdown["groups_kb"]
        detail = (f"; resident mid-run: {groups['SDL and its libraries'] / 1024:.1f} MiB in SDL "
                  f"and the {breakdown['sdl_libraries'] - 1} libraries it brings (mapped, unused), "
                  f"{groups['own libraries'] / 1024:.1f} MiB C/C++ libraries, "
                  f"{groups['anonymous'] / 1024:.1f} MiB heap and stack, "
                  f"{groups['program'] / 1024:.1f} MiB the program")
    rows.append(Row(
        "peak memory (resident), headless whole game",
        "under 10 MB (MiB)",
        f"{peak / 1024:.2f} MiB ({peak} KiB, the largest of {len(peaks)}){detail}",
        peak < 10 * 1024,
        "`/usr/bin/time -v build-release/plim --headless --autoplay --script "
        "bench/whole_game.script`"))

    bench_dir = os.path.join(build, "bench")
    score_exe = os.path.join(bench_dir, "plim_bench_score")
    letters_exe = os.path.join(bench_dir, "plim_bench_letters")
    if os.path.exists(score_exe) and os.path.exists(letters_exe):
        score = headless_figures.google_benchmark(score_exe)["ShowScoreAfterHit"]
        letters = headless_figures.google_benchmark(letters_exe)
        letter = letters["TitleLetter"]
        rows.append(Row(
            "the score redraw after a hit (`ShowScore`, host time) and one title letter",
            "report; under 1 ms each",
            f"`ShowScore` {score['us']:.0f} µs (it spends {score['emulated_ms']:.1f} ms of "
            f"emulated time); a title letter {letter['us']:.0f} µs ({letter['emulated_ms']:.1f} "
            f"ms emulated); the score line alone {letters['ScoreLine']['us']:.0f} µs",
            score["us"] < 1000 and letter["us"] < 1000,
            "`build-release/bench/plim_bench_score`, `build-release/bench/plim_bench_letters`"))
    return rows


def window_rows(build):
    import audio_sink
    import window_figures
    import xserver

    plim = os.path.join(build, "plim")
    session_command = "`bench/window_figures.py build-release/plim`"
    with xserver.VirtualDisplay() as display:
        session = window_figures.measure_session(plim, display)
        first, drawn = window_figures.measure_startup(plim, display.name)
        with audio_sink.NullSink() as sink:
            tones = window_figures.measure_tones(plim, display.name,
                                                 sink.audio or window_figures.DISK_AUDIO)
            device = "a PulseAudio null sink" if sink.audio else "SDL's disk driver"
    rows = []
    moving, hidden = session["cpu_moving"], session["cpu_hidden"]
    rows.append(Row(
        "CPU use of the game in a window (scale 2) under Xvfb, 30 s of play with the pointer "
        "moving every 20 ms",
        "under 3 % of one core",
        f"{moving.percent():.1f} % ({threads_text(moving)}); the X server meanwhile "
        f"{session['cpu_server_moving'].percent():.1f} %",
        moving.percent() < 3, session_command))
    rows.append(Row(
        "CPU use while the window is hidden (unmapped, as on minimising), 10 s of play",
        "under 1 % of one core",
        f"{hidden.percent():.1f} % ({threads_text(hidden)})",
        hidden.percent() < 1, session_command))
    if session["passes"]:
        rows.append(Row(
            "main-loop pass rate in the window (pacing against the wall clock)",
            "1000 a second, within 10 %",
            f"{session['passes'] / session['play_s']:.0f} a second of emulated time "
            f"({session['passes']} in {session['play_s']:.2f} s); emulated time ran at "
            f"{session['emulated_over_wall']:.4f} of the wall clock",
            abs(session["passes"] / session["play_s"] - 1000) <= 100,
            "`--trace` of the window session: " + session_command))
    rows.append(Row(
        "frame present cost at scale 2 (compose the pointer, convert, upload, present), while "
        "the pointer moves",
        "under 1 ms a frame",
        f"{spread(session['present_all'])}; new frames {ms(session['present_new']['median'])}, "
        f"pointer only {ms(session['present_pointer']['median'])} (medians)",
        session["present_all"]["mean"] < 1, "`PLIM_STATS=FILE` in " + session_command))
    lag = session["pointer_lag"]
    rows.append(Row(
        "pointer lag: from the X pointer moving (XWarpPointer) to the end of the present that "
        "draws the pointer there",
        f"at most one frame ({FRAME_MS:.1f} ms)",
        f"{spread(lag)}; {session['pointer_overtaken']} of {session['pointer_moves']} moves "
        "overtaken by the next before a present; of that the window host's part (from taking "
        f"the event to the end of the present) median {ms(session['host_pointer_lag']['median'])}",
        lag["p99"] <= FRAME_MS, session_command))
    onsets, buffers = tones["onsets"], tones["buffers"]
    start = tones["start_onsets"]
    rows.append(Row(
        "tone start: from the emulated time of a tone's request to its first sample handed to "
        "the audio device",
        "constant, under 40 ms",
        (f"{ms(onsets['min'])} to {ms(onsets['max'])}, median {ms(onsets['median'])} "
         f"({onsets['count']} tone starts; all buffers {ms(buffers['min'])} to "
         f"{ms(buffers['max'])}) on {device}, after its first 3 s; the audio thread meanwhile "
         f"{tones['audio_thread_percent']:.1f} % of a core"
         if onsets else f"no tone started on {device}") +
        (f"; in those first 3 s up to {ms(start['max'])}" if start else ""),
        bool(onsets) and onsets["max"] < 40 and buffers["max"] < 40,
        "`PLIM_STATS=FILE` (audio buffers) in " + session_command))
    rows.append(Row(
        "start-up to the first presented frame",
        "under 200 ms",
        f"median {ms(sorted(first)[len(first) // 2])} of {len(first)} launches (each "
        + ", ".join(f"{v:.0f}" for v in first) + " ms); the program's own first frame "
        f"{ms(sorted(drawn)[len(drawn) // 2])}",
        sorted(first)[len(first) // 2] < 200, session_command))
    rows.append(Row(
        "peak memory (resident), windowed",
        "under 60 MB (MiB)",
        f"{session['peak_rss_kb'] / 1024:.1f} MiB",
        session["peak_rss_kb"] < 60 * 1024, "VmHWM of the window session: " + session_command))
    return rows


def wake_cost_us(build):
    exe = os.path.join(build, "bench", "plim_bench_wake")
    if not os.path.exists(exe):
        return None
    result = subprocess.run([exe, "--benchmark_format=json"], capture_output=True, text=True,
                            check=True)
    import json
    entries = json.loads(result.stdout)["benchmarks"]
    return {e["name"]: e["cpu_time"] for e in entries}


def machine_text(build):
    with open("/proc/cpuinfo") as info:
        text = info.read()
    model = re.search(r"model name\s*:\s*(.*)", text).group(1).strip()
    virtual = " hypervisor" in text
    with open("/proc/meminfo") as info:
        mem_kb = int(re.search(r"MemTotal:\s*(\d+)", info.read()).group(1))
    compiler = subprocess.run(["c++", "--version"], capture_output=True, text=True).stdout
    sdl = subprocess.run(["pkg-config", "--modversion", "sdl2"], capture_output=True,
                         text=True).stdout.strip()
    lines = [
        f"- Measured {datetime.date.today().isoformat()} on {model}, {os.cpu_count()} logical "
        f"processors, {mem_kb / 1024 / 1024:.0f} GiB of memory"
        + (", a virtual machine shared with other work (timings vary from run to run; "
           "the ratios and instruction counts vary least)" if virtual else "") + ".",
        f"- {platform.system()} {platform.release()}; {compiler.splitlines()[0]}; SDL {sdl}; "
        "release build (`-O3`); the window under Xvfb, "
        + ("with a graphics device at /dev/dri." if os.path.isdir("/dev/dri") and
           os.listdir("/dev/dri") else "drawn by SDL's own renderer (no graphics processor)."),
    ]
    wake = wake_cost_us(build)
    if wake:
        lines.append("- A thread sleeping on a condition variable and waking costs "
                     + " and ".join(f"{v:.0f} µs ({int(k.split('/')[1]) / 1000:.1f} ms sleeps)"
                                    for k, v in wake.items())
                     + " of processor time here (`build-release/bench/plim_bench_wake`): the "
                     "CPU figures of the window are mostly wake-ups.")
    return "\n".join(textwrap.fill(line, 100, subsequent_indent="  ", break_on_hyphens=False)
                     for line in lines)


def markdown(rows, machine):
    out = [BEGIN, "", machine, "", "| figure | goal | measured | | command |",
           "|---|---|---|---|---|"]
    for row in rows:
        cells = [row.figure, row.goal, row.measured, row.verdict(), row.command]
        out.append("| " + " | ".join(c.replace("|", "\\|") for c in cells) + " |")
    out += ["", END]
    return "\n".join(out)


def write_doc(block):
    with open(DOC) as doc:
        text = doc.read()
    if BEGIN in text and END in text:
        text = text[:text.index(BEGIN)] + block + text[text.index(END) + len(END):]
    else:
        text = text.rstrip("\n") + "\n\n" + block + "\n"
    with open(DOC, "w") as doc:
        doc.write(text)


def print_table(rows):
    """The rows as a table wrapped to the terminal's width, each row's command under it."""
    width = max(100, shutil.get_terminal_size((120, 20)).columns)
    columns = [("", 8), ("figure", 34), ("goal", 22), ("measured", width - 8 - 34 - 22 - 9)]
    rule = "-+-".join("-" * w for _, w in columns)
    print(" | ".join(title.ljust(w) for title, w in columns))
    print(rule)
    for row in rows:
        cells = [textwrap.wrap(text, w) or [""] for text, (_, w) in
                 zip([row.verdict(), row.figure, row.goal, row.measured], columns)]
        for line in range(max(len(c) for c in cells)):
            print(" | ".join((c[line] if line < len(c) else "").ljust(w)
                             for c, (_, w) in zip(cells, columns)).rstrip())
        print(" " * 11 + "command: " + row.command.replace("`", ""))
        print(rule)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build")
    parser.add_argument("--no-window", action="store_true")
    parser.add_argument("--no-write", action="store_true")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    rows = headless_rows(build)
    if not args.no_window:
        rows += window_rows(build)
    print_table(rows)
    if not args.no_write:
        write_doc(markdown(rows, machine_text(build)))
        print(f"written to {os.path.relpath(DOC)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
