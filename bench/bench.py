#!/usr/bin/env python3
"""The performance figures of plim against their goals: measures them on a release build, prints
them as a table and writes them, with the machine they were measured on, into
docs/performance.md between its two marker lines.

Usage: bench/bench.py BUILD_DIR --before BEFORE_DIR [--before-name NAME] [--no-window]
                      [--no-write] [--site SITE_DIR --node-modules DIR]
  --before       the build of the version before, whose window is measured beside this one's
  --before-name  what to call that version in the table (its commit)
  --no-window    leave out the figures that need a virtual X server
  --no-write     print the table only
  --site         the browser site (make web), measured in headless Chromium with the
                 puppeteer-core installed in --node-modules
"""

import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree

import argparse  # noqa: E402
import datetime  # noqa: E402
import os  # noqa: E402
import platform  # noqa: E402
import re  # noqa: E402
import shutil  # noqa: E402
import statistics  # noqa: E402
import subprocess  # noqa: E402
import textwrap  # noqa: E402

import audio_sink  # noqa: E402
import headless_figures  # noqa: E402
import server_figures  # noqa: E402

BENCH_DIR = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(BENCH_DIR)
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
        return "main thread"
    if name.startswith("SDLAudio"):
        return "SDL's audio thread"
    return "program's thread" if name == "plim" else name


def cpu_text(cpu):
    """The median of a program's CPU measurements, their range, and each thread's share and
    wake-ups over all their time."""
    low, high = cpu.percent_range()
    threads = cpu.thread_figures()
    return (f"{cpu.median_percent():.2f} % (median of {len(cpu.slices)}, {low:.2f} to "
            f"{high:.2f}; {len(threads)} threads: "
            + ", ".join(f"{thread_label(name)} {share:.2f} % ({wakes:.0f} wake-ups/s)"
                        for name, share, wakes in threads if share >= 0.005) + ")")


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
    replay_exe = os.path.join(bench_dir, "plim_bench_replay")
    if os.path.exists(replay_exe):
        replay_ms = headless_figures.google_benchmark(replay_exe)["WholeGameReplay"]["us"] / 1000
        rows.append(Row(
            "replays of a whole game a second per core, as the score server checks a day's game "
            "(a person's recording, `replay::play` on the headless host, the pictures in memory)",
            "at least 50 (20 ms a replay)",
            f"{1000 / replay_ms:.0f} a second ({ms(replay_ms)} a replay)",
            1000 / replay_ms >= 50,
            "`build-release/bench/plim_bench_replay`"))
    return rows


def server_rows(build):
    """The score server's rows, where plim-server was built."""
    server = os.path.join(build, "plim-server")
    if not os.path.exists(server):
        return []
    figures = server_figures.server_figures(server,
                                            os.path.join(build, "tests", "tools", "person_game"))
    command = ("`python3 bench/server_figures.py build-release/plim-server "
               "build-release/tests/tools/person_game`")
    rows = []
    for kind, name in (("sqlite", "SQLite"), ("postgresql", "PostgreSQL")):
        f = figures[kind]
        rows.append(Row(
            f"score server with {name}: day's games verified a second per core (each replayed "
            "whole: its CPU time over the games sent one after the other, and with 50 clients)",
            "at least 50",
            f"{f['per_cpu_s']:.1f} one at a time ({f['sequential_per_s']:.1f} a second), "
            f"{f['busy_per_cpu_s']:.1f} with 50 clients ({f['busy_per_s']:.0f} a second "
            "on every core)",
            min(f["per_cpu_s"], f["busy_per_cpu_s"]) >= 50,
            command))
        rows.append(Row(
            f"score server with {name}: a send's latency with 50 clients sending at once "
            f"({f['sends']} sends)",
            "99th percentile under 200 ms",
            f"median {f['median_ms']:.0f} ms, 99th percentile {f['p99_ms']:.0f} ms",
            f["p99_ms"] < 200,
            command))
        rows.append(Row(
            f"score server with {name}: a new client's GET of the site and POST of a game while "
            "1,000 idle and 100 slow connections are held",
            "under 200 ms each",
            f"GET median {f['held_get_median_ms']:.1f} ms (at most {f['held_get_max_ms']:.1f}), "
            f"POST median {f['held_post_median_ms']:.0f} ms (at most "
            f"{f['held_post_max_ms']:.0f})",
            max(f["held_get_max_ms"], f["held_post_max_ms"]) < 200,
            command))
    return rows


def window_rows(build, before_build, before_name):
    import window_figures
    import xserver

    plim = os.path.join(build, "plim")
    before_plim = os.path.join(before_build, "plim")
    session_command = ("`bench/window_figures.py build-release/plim "
                       f"{os.path.relpath(before_plim, REPO)}`")
    before_label = f"the version before ({before_name})"
    with xserver.virtual_display() as display:
        figures = window_figures.measure_programs({"before": before_plim, "now": plim}, display)
    now, before = figures["now"], figures["before"]
    rows = []
    moving, moving_before = now["cpu_moving"], before["cpu_moving"]
    share = moving.median_percent() / moving_before.median_percent()
    rows.append(Row(
        "CPU use of the game in a window (scale 2) under Xvfb, 30 s of play with the pointer "
        "moving every 20 ms (measured over 5 s at a time)",
        f"under 2 % of one core, and at most 0.6 of {before_label}",
        f"{cpu_text(moving)}; the X server meanwhile "
        f"{now['cpu_server_moving'].median_percent():.2f} %. {before_label.capitalize()}: "
        f"{cpu_text(moving_before)}, the X server "
        f"{before['cpu_server_moving'].median_percent():.2f} %. This version takes {share:.2f} "
        "of it",
        moving.median_percent() < 2 and share <= 0.6, session_command))
    emulator = figures.get("dos_emulator")
    if emulator:
        dos = emulator["cpu_moving"]
        times = dos.median_percent() / moving.median_percent()
        low, high = dos.percent_range()
        rows.append(Row(
            "CPU use of the game in a window against a DOS emulator (Debian's dosbox, its "
            "defaults, the PC speaker on) running a busy loop of the game's main-loop shape "
            "(`bench/busy_loop.asm`: mode 12h, then the BIOS tick, the mouse's position and the "
            "pixel under it, without a wait), under the same Xvfb, the pointer moved the same way, "
            "measured alike",
            "at least 5 times less",
            f"the emulator {dos.median_percent():.2f} % (median of {len(dos.slices)}, {low:.2f} "
            f"to {high:.2f}), measured between the game's sessions; the game "
            f"{moving.median_percent():.2f} %: {times:.1f} times less",
            times >= 5, session_command))
    for scale, what in ((None, "the default fill"), (2, "`--scale 2`")):
        full, size = window_figures.measure_full_screen(plim, scale)
        rows.append(Row(
            f"CPU in full screen at 1920 x 1080, {what}: the simulated player playing "
            "(--autoplay), under Xvfb with a window manager, 30 s of play (measured over 5 s at "
            "a time)",
            "under 2 % of one core",
            f"{cpu_text(full)}; the window {size[0]} x {size[1]}",
            full.median_percent() < 2 and size == window_figures.FULL_SCREEN,
            "`bench/window_figures.py --full-screen build-release/plim`"))
    hidden, hidden_before = now["cpu_hidden"], before["cpu_hidden"]
    rows.append(Row(
        "CPU use while the window is hidden (unmapped, as on minimising), 10 s of play going "
        "on (--no-auto-pause) (measured over 2 s at a time)",
        "under 0.5 % of one core",
        f"{cpu_text(hidden)}. {before_label.capitalize()}: {cpu_text(hidden_before)}",
        hidden.median_percent() < 0.5, session_command))
    for how, what in (("minimised", "minimised (unmapped)"),
                      ("escape", "paused with Escape, the banner shown")):
        frozen = now.get(f"cpu_frozen_{how}")
        rows.append(Row(
            f"CPU use with the game frozen, {what}, 10 s (measured over 2 s at a time)",
            "under 0.2 % of one core",
            cpu_text(frozen) if frozen else "not measured",
            bool(frozen) and frozen.median_percent() < 0.2, session_command))

    def pacing(session):
        if not session["passes"] or not session["emulated_over_wall"]:
            return "no pass count or no end in the trace (the play did not end in the session)"
        return (f"{session['passes'] / session['play_s']:.0f} a second of emulated time "
                f"({session['passes']} in {session['play_s']:.2f} s); emulated time ran at "
                f"{session['emulated_over_wall']:.4f} of the wall clock")
    rows.append(Row(
        "main-loop pass rate in the window, and emulated time against the wall clock (pacing)",
        "1000 a second, within 10 %",
        f"{pacing(now)}. {before_label.capitalize()}: {pacing(before)}",
        bool(now["passes"]) and abs(now["passes"] / now["play_s"] - 1000) <= 100,
        "`--trace` of the window session: " + session_command))
    rows.append(Row(
        "frame present cost at scale 2 (compose the pointer where it is not the cursor, convert, "
        "upload, present), while the pointer moves",
        "under 1 ms a frame",
        f"{spread(now['present'])}; {now['presents_per_s']:.0f} presents a second. "
        f"{before_label.capitalize()}: median {ms(before['present']['median'])}, mean "
        f"{ms(before['present']['mean'])}, {before['presents_per_s']:.0f} a second",
        now["present"]["mean"] < 1, "`PLIM_STATS=FILE` in " + session_command))
    lag = now["pointer_lag"]
    rows.append(Row(
        "pointer lag: from the X pointer moving (XWarpPointer) to the end of the present that "
        "draws the pointer there, or finds it the desktop's cursor there",
        f"at most one frame ({FRAME_MS:.1f} ms)",
        f"{spread(lag)}; {now.get('pointer_as_cursor', 0)} of {now['pointer_moves']} moves shown "
        "by the desktop's cursor in the game's shape (the X server draws it as the pointer "
        "moves; counted here until the window took the move); "
        f"{now['pointer_overtaken']} of {now['pointer_moves']} moves "
        "overtaken by the next before a present; of that the window host's part (from taking "
        f"the event to the end of the present that showed it) median {ms(now['host_pointer_lag']['median'])}. "
        f"{before_label.capitalize()}: median {ms(before['pointer_lag']['median'])}, 99th "
        f"percentile {ms(before['pointer_lag']['p99'])}",
        lag["p99"] <= FRAME_MS, session_command))
    first = now["startup_ms"]
    rows.append(Row(
        "start-up to the first presented frame",
        "under 200 ms",
        f"median {ms(statistics.median(first))} of {len(first)} launches (each "
        + ", ".join(f"{v:.0f}" for v in first) + f" ms); {before_label} "
        f"{ms(statistics.median(before['startup_ms']))}",
        statistics.median(first) < 200, session_command))
    rows.append(Row(
        "peak memory (resident), windowed",
        "under 60 MB (MiB)",
        f"{now['peak_rss_kb'] / 1024:.1f} MiB; {before_label} "
        f"{before['peak_rss_kb'] / 1024:.1f} MiB",
        now["peak_rss_kb"] < 60 * 1024, "VmHWM of the window session: " + session_command))
    for name, session in (("this version", now), (before_label, before)):
        if session["errors"]:
            print(f"{name} said on standard error: " + " ".join(session["errors"]))
    return rows


def sound_rows(build, site=None, node_modules=None):
    """The figures of the window's sound, and with the site the page's against it, as
    bench/sound_figures.py prints them (one line a figure), in one row; the indented details
    under a figure are printed only."""
    command = [sys.executable, "-B", os.path.join(BENCH_DIR, "sound_figures.py"),
               os.path.join(build, "plim")]
    if site:
        command += ["--site", site, "--node-modules", node_modules]
    result = subprocess.run(command, capture_output=True, text=True)
    figures = [line.strip() for line in result.stdout.splitlines() if not line.startswith(" ")]
    print("\n".join(result.stdout.splitlines()))
    if result.returncode != 0:
        lines = result.stderr.strip().splitlines()
        figures.append("bench/sound_figures.py failed: " + (lines[-1] if lines else
                                                            f"exit {result.returncode}"))
    return [Row(
        "the window's sound: the opening's tones on ten fresh starts on each device, and the "
        "tone-start delay (from the moment a tone is due to its first sample handed to the "
        "device) over a whole game; the page's GO tone against the window's",
        "every tone there at its frequency, its length within 1 ms, no gap in a run of "
        "back-to-back tones; the delay within 2 ms of its median and under 40 ms; the page's "
        "odd harmonics 1 to 15 within 1.5 dB of the window's, its loudness within 1 dB",
        "; ".join(figures),
        False if result.returncode != 0 else None,
        "`bench/sound_figures.py build-release/plim --site build-web/site --node-modules "
        "build-web/web-tests/node_modules`")]


def web_rows(site, node_modules):
    """The page's figures in headless Chromium, from bench/web_figures.mjs."""
    import json
    command = ["node", os.path.join(BENCH_DIR, "web_figures.mjs"), site, node_modules]
    # The page's sound goes to a null sink of its own, as the window's sound figures do.
    with audio_sink.NullSink() as sink:
        server = {"PULSE_SERVER": sink.audio["PULSE_SERVER"]} if sink.audio else {}
        figures = json.loads(subprocess.run(command, capture_output=True, text=True, check=True,
                                            env=dict(os.environ, **server)).stdout)
    size = figures["size"]
    start = figures["start"]
    rows = [Row(
        "the browser site's size gzipped (`gzip -9` of each file), the pictures included",
        "under 300 KB (KiB)",
        f"{size['gzipped'] / 1024:.0f} KiB: "
        + ", ".join(f"{f['name']} {f['gzipped'] / 1024:.1f}" for f in size["files"]),
        size["gzipped"] < 300 * 1024,
        "`node bench/web_figures.mjs build-web/site build-web/web-tests/node_modules`"), Row(
        "the page in headless Chromium: from the click on the title card to the first frame "
        "drawn (performance marks `plim-start` to `plim-first-frame`), fresh loads",
        "under 300 ms",
        f"median {ms(start['median_ms'])} of {len(start['times_ms'])} (each "
        + ", ".join(f"{v:.0f}" for v in start["times_ms"]) + " ms)",
        start["median_ms"] < 300,
        "`node bench/web_figures.mjs build-web/site build-web/web-tests/node_modules`")]
    for name, screen in figures["moving"].items():
        game, still, moving = screen["game"], screen["still_reference"], screen["moving_reference"]
        view = screen["viewport"]
        rows.append(Row(
            f"the page's main thread busy while the game plays with the pointer moving, "
            f"{view['width']} x {view['height']} CSS pixels ({name}), headless Chromium, from "
            "the DevTools protocol's Performance metrics (task time over wall time, 10 s in 5 "
            "slices)",
            "under 5 %",
            f"{game['busy_percent']:.1f} % (median; {game['busy_range'][0]:.1f} to "
            f"{game['busy_range'][1]:.1f}), of it script {game['script_percent']:.1f} %, at "
            f"{game['moves_per_second']:.0f} moves a second. Chromium's own share here at the "
            f"same rate and size: a page that draws nothing {still['busy_percent']:.1f} %, one "
            f"that moves a 32-pixel square with the pointer {moving['busy_percent']:.1f} %",
            game["busy_percent"] < 5,
            "`node bench/web_figures.mjs build-web/site build-web/web-tests/node_modules`"))
    rows.append(whole_browser_row(figures["whole_browser"]))
    return rows


def whole_browser_row(whole):
    """The whole browser's share with the game's page against a black canvas, muted and with
    the sound."""
    def kinds(summary):
        shares = sorted(summary["by_kind"].items(), key=lambda item: -item[1])
        return ", ".join(f"{kind} {share:.1f}" for kind, share in shares if share >= 0.05)

    def side(summary):
        return (f"{summary['percent']:.1f} % (median of {summary['slices']}, "
                f"{summary['range'][0]:.1f} to {summary['range'][1]:.1f}; {kinds(summary)}; "
                f"{summary['moves_per_second']:.0f} moves a second)")

    parts = []
    excess = {}
    for name, label in (("muted", "muted (`--mute-audio`)"),
                        ("sound", "with the sound (no `--mute-audio`, to a PulseAudio null sink)")):
        if name not in whole:
            parts.append(f"{label}: not measured (no PulseAudio)")
            continue
        game, blank = whole[name]["game"], whole[name]["canvas_reference"]
        excess[name] = game["percent"] - blank["percent"]
        parts.append(f"{label}: the game {side(game)}; the black canvas {side(blank)}; "
                     f"{excess[name]:+.1f} points")
    return Row(
        "the whole browser (every Chromium process: browser, renderer with the worker, GPU, "
        "audio and other utilities) while the game plays with the pointer moving, 1300 x 1000 "
        "CSS pixels, headless Chromium, against a page that shows only a black canvas of the "
        "same size with the same moves; the two in turns, three times each, 10 s of each in 4 "
        "slices",
        "at most 3 points of a core above the black canvas",
        "; ".join(parts),
        bool(excess) and all(value <= 3 for value in excess.values()),
        "`node bench/web_figures.mjs build-web/site build-web/web-tests/node_modules`")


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
                     + " of processor time here (`build-release/bench/plim_bench_wake`): each "
                     "wake-up of the window's threads costs about as much.")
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
    parser.add_argument("--before")
    parser.add_argument("--before-name", default="the build before")
    parser.add_argument("--no-window", action="store_true")
    parser.add_argument("--no-write", action="store_true")
    parser.add_argument("--site", help="the browser site (make web), measured in headless "
                        "Chromium with the puppeteer-core in --node-modules")
    parser.add_argument("--node-modules")
    args = parser.parse_args()
    if not args.no_window and not args.before:
        parser.error("the window figures need --before")
    build = os.path.abspath(args.build)
    rows = headless_rows(build) + server_rows(build)
    if not args.no_window:
        rows += window_rows(build, os.path.abspath(args.before), args.before_name)
        rows += sound_rows(build, args.site and os.path.abspath(args.site),
                           args.node_modules and os.path.abspath(args.node_modules))
    if args.site:
        rows += web_rows(os.path.abspath(args.site), os.path.abspath(args.node_modules))
    print_table(rows)
    if not args.no_write:
        write_doc(markdown(rows, machine_text(build)))
        print(f"written to {os.path.relpath(DOC)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
