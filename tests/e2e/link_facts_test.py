#!/usr/bin/env python3
"""What each program maps: the window's libraries (SDL, X and xcb) only in the window's module.

The game's program and the score server link none of them (ldd), nor do their link lines name
them, where the build says them (which --as-needed cannot hide, as it can hide them from ldd);
and a headless game, its own HOME and XDG directories in a directory of its own, maps none of
them while it runs (LD_DEBUG=files). The window's module does link them, which shows that the
names looked for are the names the libraries have.

Usage: link_facts_test.py PLIM WINDOW_MODULE [--server PLIM_SERVER] [--link-line WHAT=FILE]...
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile

WINDOW_LIBRARIES = re.compile(r"(lib|-l)(SDL2|X11|xcb)")


def linked(binary):
    """The shared libraries that ldd says the binary loads, by name."""
    out = subprocess.run(["ldd", binary], capture_output=True, text=True, check=True).stdout
    return {line.split()[0] for line in out.splitlines() if ".so" in line}


def named_on_link_line(path):
    """The libraries a link line names, by the words in it that name a shared library or -l."""
    with open(path) as line:
        words = line.read().split()
    return {word for word in words if ".so" in word or word.startswith("-l")}


def mapped_by_headless_game(plim):
    """The files the dynamic loader maps while a whole headless game runs."""
    with tempfile.TemporaryDirectory(prefix="plim-links-") as home:
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home,
               "XDG_DATA_HOME": os.path.join(home, "data"),
               "XDG_STATE_HOME": os.path.join(home, "state"),
               "XDG_CONFIG_HOME": os.path.join(home, "config"), "LD_DEBUG": "files"}
        result = subprocess.run([plim, "--headless", "--autoplay", "--once"], env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                                timeout=120)
    if result.returncode != 0:
        raise AssertionError(f"the headless game ended with {result.returncode}")
    return set(re.findall(r"file=(\S+) \[\d+\];  generating link map", result.stderr))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("plim")
    parser.add_argument("module")
    parser.add_argument("--server")
    parser.add_argument("--link-line", action="append", default=[], metavar="WHAT=FILE")
    arguments = parser.parse_args()
    # (what, its libraries, whether the window's are to be among them)
    cases = [("plim", linked(arguments.plim), False),
             ("a headless game", mapped_by_headless_game(arguments.plim), False),
             ("the window's module", linked(arguments.module), True)]
    if arguments.server:
        cases.append(("plim-server", linked(arguments.server), False))
    for link_line in arguments.link_line:
        what, path = link_line.split("=", 1)
        cases.append((f"the link line of {what}", named_on_link_line(path), what == "plim_window"))
    failures = 0
    for what, libraries, window_expected in cases:
        window = sorted(name for name in libraries if WINDOW_LIBRARIES.search(name))
        if bool(window) != window_expected:
            failures += 1
            print(f"FAIL {what}: " +
                  (f"loads {', '.join(window)}" if window else "loads none of SDL, X, xcb"))
        else:
            print(f"ok   {what}: {len(libraries)} libraries, {len(window)} of the window's")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
