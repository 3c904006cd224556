#!/bin/sh
# One whole headless game with the simulated player under valgrind's memcheck. Fails on any
# memory error or leak, and when the game did not play through to a key in its final wait.
# Usage: tests/valgrind_game.sh [PLIM]   (default: build/plim)
set -eu
plim=${1:-build/plim}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The opening takes some 7 s, play 90 s and the game-over sequence 7 s: at 115 s the game waits
# for its last key, which ends the wait instead of its 200 s.
echo "115 key space" >"$work/keys"
if ! valgrind --tool=memcheck --leak-check=full --error-exitcode=1 --quiet \
    "$plim" --headless --autoplay --clock 12:00:00.00 --script "$work/keys" \
    --trace "$work/trace.jsonl" >"$work/out"; then
    echo "valgrind_game: memcheck found errors or leaks, or the game failed" >&2
    exit 1
fi

seconds_of() { # the time of the first trace line holding $1
    grep -m1 -F "$1" "$work/trace.jsonl" | sed 's/^{"t":\([0-9.]*\),.*/\1/'
}
wait_began=$(seconds_of '"ev":"phase","name":"wait"')
ended=$(seconds_of '"ev":"exit","code":0')
if [ -z "$wait_began" ] || [ -z "$ended" ] ||
    ! awk -v w="$wait_began" -v e="$ended" 'BEGIN { exit !(w < 115 && e >= 115 && e < 115.01) }'; then
    echo "valgrind_game: the game did not wait for the key at 115 s and end there" >&2
    echo "  final wait from ${wait_began:-never}, exit at ${ended:-never}" >&2
    exit 1
fi
echo "valgrind_game: no memory errors and no leaks in a whole game ($(cat "$work/out"))"
