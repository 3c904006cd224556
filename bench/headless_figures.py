"""The figures of the headless game: a whole game's wall time against its emulated time, the
main-loop pass rate, the peak memory and what takes it, and the per-call costs of the score
redraw and a title letter (Google Benchmark)."""

import json
import os
import re
import shutil
import signal
import statistics
import subprocess
import tempfile

import debian_tools
import time

BENCH_DIR = os.path.dirname(os.path.abspath(__file__))
WHOLE_GAME_SCRIPT = os.path.join(BENCH_DIR, "whole_game.script")


def whole_game_command(plim):
    return [plim, "--headless", "--autoplay", "--script", WHOLE_GAME_SCRIPT]


def read_trace(plim, *options):
    with tempfile.TemporaryDirectory(prefix="plim-trace-") as work:
        trace = os.path.join(work, "trace.jsonl")
        subprocess.run([plim, *options, "--trace", trace], check=True, stdout=subprocess.DEVNULL)
        with open(trace) as lines:
            return [json.loads(line) for line in lines if line.strip()]


def event(trace, kind, **fields):
    return next((e for e in trace if e["ev"] == kind and
                 all(e.get(k) == v for k, v in fields.items())), None)


def emulated_whole_game(plim):
    """The emulated length of the whole game, and whether its key came in the final wait."""
    trace = read_trace(plim, *whole_game_command(plim)[1:])
    wait, key, end = event(trace, "phase", name="wait"), event(trace, "key"), event(trace, "exit")
    ends_the_wait = bool(wait and key and end and wait["t"] <= key["t"] <= end["t"] and
                         end["t"] - key["t"] < 0.01)
    return end["t"], ends_the_wait


def wall_times_s(command, runs):
    """Wall times of whole runs of the command, with hyperfine when there is one."""
    if debian_tools.ensure("hyperfine"):
        with tempfile.TemporaryDirectory(prefix="plim-hyperfine-") as work:
            export = os.path.join(work, "times.json")
            subprocess.run(["hyperfine", "-N", "--warmup", "3", "--runs", str(runs),
                            "--export-json", export, subprocess.list2cmdline(command)],
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            with open(export) as times:
                return json.load(times)["results"][0]["times"], "hyperfine"
    times = []
    for _ in range(runs):
        began = time.perf_counter()
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
        times.append(time.perf_counter() - began)
    return times, "a timed loop"


def instructions(command, runs=5):
    """User-space instructions a run takes (perf stat), which a busy machine does not change;
    nothing without perf."""
    if not shutil.which("perf"):
        return None
    result = subprocess.run(["perf", "stat", "-x", ",", "-e", "instructions:u", "-r", str(runs),
                             *command], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                            text=True)
    for line in result.stderr.splitlines():
        fields = line.split(",")
        if len(fields) > 2 and fields[2].startswith("instructions") and fields[0].isdigit():
            return int(fields[0])
    return None


def whole_game(plim, runs=30):
    emulated_s, ends_the_wait = emulated_whole_game(plim)
    times, tool = wall_times_s(whole_game_command(plim), runs)
    median = statistics.median(times)
    return {"emulated_s": emulated_s, "key_ends_wait": ends_the_wait, "tool": tool,
            "runs": len(times), "median_s": median, "mean_s": statistics.fmean(times),
            "min_s": min(times), "stdev_s": statistics.stdev(times),
            "ratio_median": emulated_s / median, "ratio_best": emulated_s / min(times),
            "instructions": instructions(whole_game_command(plim))}


def pass_rate(plim, *options):
    """Main-loop passes a second of play: the `passes` count over the time from the start of
    play to the end of play, both from the trace; and the hits scored meanwhile."""
    trace = read_trace(plim, "--headless", *options)
    play, passes = event(trace, "phase", name="play"), event(trace, "passes")
    scores = [e for e in trace if e["ev"] == "score"]
    return {"passes": passes["count"], "play_s": passes["t"] - play["t"],
            "per_s": passes["count"] / (passes["t"] - play["t"]),
            "hits": scores[-1]["value"] // 10 if scores else 0}


def peak_rss_kb(command, runs=5):
    """The peak resident set size of whole runs, from /usr/bin/time -v, in KiB."""
    peaks = []
    for _ in range(runs):
        result = subprocess.run(["/usr/bin/time", "-v", *command], stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE, text=True, check=True)
        peaks.append(int(re.search(r"Maximum resident set size \(kbytes\): (\d+)",
                                   result.stderr).group(1)))
    return peaks


# The libraries that the headless game itself uses; every other one is there for SDL.
OWN_LIBRARIES = ("libc.so", "libm.so", "libstdc++.so", "libgcc_s.so", "libpng16.so", "libz.so",
                 "ld-linux")


def resident_breakdown(command, pause_after_s=0.03):
    """What is resident partway through a run, stopped for the moment of reading its smaps:
    KiB by mapping, grouped as the program, the libraries it uses itself, the libraries that SDL
    brings, and anonymous memory (heap, stack). Nothing when the run ended first."""
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL)
    time.sleep(pause_after_s)
    try:
        process.send_signal(signal.SIGSTOP)
        with open(f"/proc/{process.pid}/smaps") as smaps:
            text = smaps.read()
    except (OSError, ProcessLookupError):
        return None
    finally:
        if process.poll() is None:
            process.send_signal(signal.SIGCONT)
        process.wait()
    groups = {"program": 0, "own libraries": 0, "SDL and its libraries": 0, "anonymous": 0}
    sdl_libraries = set()
    name = ""
    for line in text.splitlines():
        header = re.match(r"^[0-9a-f]+-[0-9a-f]+ \S+ \S+ \S+ \S+\s*(.*)$", line)
        if header:
            name = header.group(1)
            continue
        if not line.startswith("Rss:"):
            continue
        kb = int(line.split()[1])
        if not name.startswith("/"):
            groups["anonymous"] += kb
        elif name == os.path.realpath(command[0]):
            groups["program"] += kb
        elif any(own in os.path.basename(name) for own in OWN_LIBRARIES):
            groups["own libraries"] += kb
        else:
            groups["SDL and its libraries"] += kb
            sdl_libraries.add(name)
    return {"groups_kb": groups, "sdl_libraries": len(sdl_libraries),
            "total_kb": sum(groups.values())}


def google_benchmark(executable):
    """Median host time of each benchmark over five repetitions, in microseconds."""
    result = subprocess.run([executable, "--benchmark_format=json", "--benchmark_repetitions=5",
                             "--benchmark_report_aggregates_only=true"],
                            check=True, capture_output=True, text=True)
    figures = {}
    for entry in json.loads(result.stdout)["benchmarks"]:
        if entry.get("aggregate_name") == "median":
            scale = {"us": 1, "ms": 1000, "ns": 0.001}[entry["time_unit"]]
            figures[entry["run_name"]] = {"us": entry["real_time"] * scale,
                                          "emulated_ms": entry.get("emulated_ms_per_call")}
    return figures
