#!/usr/bin/env bash
# R on the real program, headless with an input file: in a race it starts the
# same track afresh at once, and held it restarts once, so the throttle held
# after it drives the new race off the grid.
set -euo pipefail
plinor=$1
build=$2
source "$(dirname "$0")/lib.sh"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/plinor-e2e.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
data=$build/data

# The values of a state file's variables named, one a line.
values() {
  "$e2e_python" -c 'import json, sys
state = json.load(open(sys.argv[1]))
for name in sys.argv[2:]: print(name, state[name])' "$@"
}
grid='PosX PosY Angle Speed Lap Energy RaceActive Crashed LapHundredths LapSeconds'

run() {
  local name=$1 ms=$2
  shift 2
  printf '%s\n' "$@" >"$tmp/$name.txt"
  "$plinor" --headless --run-ms "$ms" --data "$data" --input "$tmp/$name.txt" --state "$tmp/$name.json" \
    2>"$tmp/$name-err.txt" || fail "$name: $(cat "$tmp/$name-err.txt")"
}

# The race just begun: Start at 100, the first step after it at 150.
run start 140 '100 down Enter' '120 up Enter'
# Throttle for a second and a half, then R: at once on the grid again.
run again 2040 '100 down Enter' '120 up Enter' '300 down Up' '1800 up Up' '2000 down R' '2020 up R'
run before 1990 '100 down Enter' '120 up Enter' '300 down Up' '1800 up Up'
[ "$(values "$tmp/before.json" PosX PosY)" != "$(values "$tmp/start.json" PosX PosY)" ] ||
  fail "the throttle should have moved the vehicle off the grid"
[ "$(values "$tmp/again.json" $grid)" = "$(values "$tmp/start.json" $grid)" ] ||
  fail "R should start the race afresh on the grid: $(values "$tmp/again.json" $grid) against $(values "$tmp/start.json" $grid)"

# R held for a second (its key-down repeats) with the throttle: one restart.
run held 3040 '100 down Enter' '120 up Enter' '300 down Up' '1800 up Up' '2000 down R' '2050 down Up' \
  '3000 up R' '3010 up Up'
values "$tmp/held.json" RaceActive | grep -qx 'RaceActive True' || fail "the race should run on"
speed=$(values "$tmp/held.json" Speed | cut -d' ' -f2)
[ "$speed" -gt 10 ] || fail "a repeat of the held R restarted the race: speed $speed"
echo "race again e2e: ok"
