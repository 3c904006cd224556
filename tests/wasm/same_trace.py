#!/usr/bin/env python3
"""One game of the simulated player on the native headless build and on the WebAssembly one
under node, with the same seed and start clock: the two traces and score lines must be equal."""

import argparse
import json
import subprocess
import sys
import tempfile
from pathlib import Path


def play(command, trace):
    """Runs one headless game; returns its score line and the trace's lines."""
    done = subprocess.run(command + ["--trace", str(trace)], capture_output=True, text=True,
                          timeout=100, check=False)
    if done.returncode != 0:
        sys.exit(f"{command[0]} ended with {done.returncode}: {done.stderr.strip()}")
    return done.stdout, trace.read_text().splitlines()


def first_difference(native, wasm):
    for number, (a, b) in enumerate(zip(native, wasm), start=1):
        if a != b:
            return f"line {number}:\n  native {a}\n  wasm   {b}"
    return f"native has {len(native)} lines, wasm {len(wasm)}"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--native", required=True)
    parser.add_argument("--wasm", required=True)
    parser.add_argument("--node", required=True)
    parser.add_argument("--data-dir", required=True)
    parser.add_argument("--seed", required=True)
    parser.add_argument("--clock", required=True)
    options = parser.parse_args()
    game = ["--headless", "--autoplay", "--autoplay-seed", options.seed, "--clock", options.clock,
            "--data-dir", options.data_dir]
    with tempfile.TemporaryDirectory(prefix="plim-wasm-") as work:
        native_score, native = play([options.native] + game, Path(work) / "native.jsonl")
        wasm_score, wasm = play([options.node, "--no-experimental-fetch", options.wasm] + game,
                                Path(work) / "wasm.jsonl")
    events = [json.loads(line)["ev"] for line in native]
    if events.count("score") < 3 or events[-1] != "exit":
        sys.exit(f"the native game is too short to compare: {events.count('score')} hits, "
                 f"last event {events[-1] if events else 'none'}")
    if native != wasm:
        sys.exit("the traces differ at " + first_difference(native, wasm))
    if native_score != wasm_score:
        sys.exit(f"the scores differ: native {native_score.strip()}, wasm {wasm_score.strip()}")
    print(f"seed {options.seed} clock {options.clock}: {len(native)} trace lines equal, "
          f"{native_score.strip()}")


if __name__ == "__main__":
    main()
