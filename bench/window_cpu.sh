#!/bin/bash
# What playing in a window costs: runs plim under a virtual X server with the pointer circling
# over the board, measures the process's CPU use (user + system over wall time, from /proc) for
# SECONDS of play, then lets the play run to its end for the main-loop passes it reports.
#
# Usage: bench/window_cpu.sh [PLIM [SECONDS [still]]]   (default: build/plim, 30 s, pointer moving)
# Needs Xvfb and xdotool (scripts/setup installs them).
set -eu

plim=${1:-build/plim}
seconds=${2:-30}
pointer=${3:-moving}
work=$(mktemp -d)
xvfb_pid=
plim_pid=
mover_pid=
cleanup() {
    [ -n "$mover_pid" ] && kill "$mover_pid" 2>/dev/null
    [ -n "$plim_pid" ] && kill "$plim_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
now() { date +%s.%N; }

exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"

SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null "$plim" --scale 1 --trace "$work/trace.jsonl" \
    2>"$work/stderr" &
plim_pid=$!
started=$(now)
window=$(xdotool search --sync --onlyvisible --name "Zapt the Plim" | head -1)
eval "$(xdotool getwindowgeometry --shell "$window")"

# The pointer circles over the board, one move every 20 ms, for as long as the measurement.
mapfile -t moves < <(awk -v n="$((seconds * 50))" -v X="$X" -v Y="$Y" 'BEGIN {
    for (i = 0; i < n; i++) {
        x = X + 320 + 200 * cos(i * 0.05)
        y = Y + 240 + 150 * sin(i * 0.05)
        printf "mousemove\n%d\n%d\nsleep\n0.02\n", x, y
    }
}')

sleep 8  # the start-up and the opening sequence
if [ "$pointer" != still ]; then
    xdotool "${moves[@]}" &
    mover_pid=$!
fi
ticks_before=$(cpu_ticks "$plim_pid")
measured_from=$(now)
sleep "$seconds"
ticks_after=$(cpu_ticks "$plim_pid")
measured_to=$(now)
[ -n "$mover_pid" ] && { wait "$mover_pid" 2>/dev/null || true; }
mover_pid=

# The play lasts 90 s after the opening; the passes are reported when it ends.
sleep "$(awk -v s="$started" -v n="$(now)" 'BEGIN { d = s + 100 - n; print (d > 0 ? d : 0) }')"
stopped=$(now)
kill -TERM "$plim_pid"
wait "$plim_pid" || true
plim_pid=

hz=$(getconf CLK_TCK)
python3 - "$work/trace.jsonl" "$ticks_before" "$ticks_after" "$hz" "$measured_from" "$measured_to" \
    "$started" "$stopped" "$pointer" <<'EOF'
import json, sys
trace, before, after, hz, t0, t1, started, stopped, pointer = sys.argv[1:]
events = [json.loads(line) for line in open(trace) if line.strip()]
cpu = (int(after) - int(before)) / int(hz)
wall = float(t1) - float(t0)
print(f"CPU while playing with the pointer {pointer}: {100 * cpu / wall:.1f} % of one core "
      f"({cpu:.2f} s in {wall:.1f} s)")
end = next((e for e in events if e["ev"] == "exit"), None)
if end:
    print(f"emulated time over wall time: {end['t'] / (float(stopped) - float(started)):.3f}")
play = next((e for e in events if e["ev"] == "phase" and e["name"] == "play"), None)
passes = next((e for e in events if e["ev"] == "passes"), None)
if play and passes:
    length = passes["t"] - play["t"]
    print(f"main-loop passes: {passes['count']} in {length:.1f} s of play, "
          f"{passes['count'] / length:.0f} a second")
else:
    print("main-loop passes: not reported (the play did not end)")
EOF
