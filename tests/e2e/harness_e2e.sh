#!/usr/bin/env bash
# Rebuilding a situation from a state dump: a dump loads back unchanged, a
# partial state runs single ticks on top of the start-up, a state that cannot
# be taken as it is (a value or a text no game can reach among them) stops the
# program with status 2 before anything runs, and every golden run's final
# state loads.
set -euo pipefail
plinor=$1
build=$2
source "$(dirname "$0")/lib.sh"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/plinor-harness.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
data=$build/data
[ -f "$data/gfx/Player.bmp" ] || fail "generated data missing in $data"

# A dump of a played second loads back byte for byte (no time passes after loading).
printf '100 down Enter\n200 up Enter\n300 down Space\n320 up Space\n' >"$tmp/input.txt"
"$plinor" --headless --run-ms 1000 --data "$data" --input "$tmp/input.txt" --state "$tmp/played.json"
"$plinor" --headless --run-ms 0 --data "$data" --load-state "$tmp/played.json" --state "$tmp/again.json" \
  2>"$tmp/err.txt"
[ ! -s "$tmp/err.txt" ] || fail "unexpected output on standard error: $(cat "$tmp/err.txt")"
cmp "$tmp/played.json" "$tmp/again.json" || fail "a loaded dump must be written back unchanged"

# A partial state: one frame from a camera one map side to the left of the
# start line wraps the position onto the map and samples the track there.
printf '{"PosX": -205824, "PosY": 28672, "Angle": 0}\n' >"$tmp/camera.json"
"$plinor" --headless --data "$data" --tick Painting --state "$tmp/start.json"
"$plinor" --headless --data "$data" --load-state "$tmp/camera.json" --tick Painting \
  --state "$tmp/moved.json" 2>"$tmp/err.txt"
[ ! -s "$tmp/err.txt" ] || fail "unexpected output on standard error: $(cat "$tmp/err.txt")"
grep -q '"PosX": 56320,' "$tmp/moved.json" || fail "PosX not wrapped: $(grep PosX "$tmp/moved.json")"
grep -q '"PosY": 28672,' "$tmp/moved.json" || fail "PosY not loaded"
probes() { grep -E '"Probe(Ahead|Left|Right)"' "$1"; }
[ "$(probes "$tmp/start.json")" != "$(probes "$tmp/moved.json")" ] \
  || fail "the probes must follow the loaded camera: $(probes "$tmp/moved.json")"
grep -q '"Energy": 1000,' "$tmp/moved.json" || fail "a variable the file does not name keeps its start value"
grep -q '"TrackName": "Demo",' "$tmp/moved.json" || fail "the track name keeps its start value"

# One simulation step reproduced exactly: a solid wall ahead at speed 40 halves
# the speed and costs 20 energy, friction leaves 18; two clock ticks follow.
printf '{"RaceActive": true, "Speed": 40, "ProbeAhead": 114, "ProbeLeft": 160, "ProbeRight": 160,
  "PosX": 100000, "PosY": 100000, "Angle": 0, "SafeX": 90000, "SafeY": 100000}' >"$tmp/wall.json"
"$plinor" --headless --data "$data" --load-state "$tmp/wall.json" --tick Timer1 --tick Zaehler --tick Zaehler \
  --state "$tmp/after-wall.json" 2>"$tmp/err.txt"
[ ! -s "$tmp/err.txt" ] || fail "unexpected output on standard error: $(cat "$tmp/err.txt")"
for want in '"Speed": 18,' '"Energy": 980,' '"PosX": 88208,' '"RaceTimeText": "00.00.20",' '"CheckpointClock": 20,'; do
  grep -qF "$want" "$tmp/after-wall.json" || fail "after the wall step: missing $want in $(cat "$tmp/after-wall.json")"
done

# A state that cannot be taken: status 2, the variable named, nothing written.
refused() {
  local json=$1 expected=$2
  printf '%s' "$json" >"$tmp/bad.json"
  rm -f "$tmp/out.json"
  set +e
  "$plinor" --headless --data "$data" --load-state "$tmp/bad.json" --tick Painting --state "$tmp/out.json" \
    2>"$tmp/err.txt"
  local status=$?
  set -e
  [ "$status" -eq 2 ] || fail "a refused state must exit with status 2, got $status for $json"
  grep -qF -- "$expected" "$tmp/err.txt" || fail "expected '$expected', got: $(cat "$tmp/err.txt")"
  [ ! -e "$tmp/out.json" ] || fail "a refused state must not write a state"
}
refused '{"PosX": "left"}' 'PosX must be an integer, not a text'
refused '{"Speed": 2147483648}' 'Speed must be an integer from -2147483648 to 2147483647'
refused '{"Speed": 1,
  "Sped": 2}' "unknown variable 'Sped'"
refused '{"Speed": 1
  "Lap": 2}' 'line 2, column 3'
# Values no game can reach are refused with the variable's range.
refused '{"JumpHeight": -2147483648}' 'JumpHeight must be from 0 to 50, not -2147483648'
refused '{"Speed": 3, "AnimFrame": 41}' 'AnimFrame must be from 0 to 40, not 41'
# Texts the game cannot write there are refused with their rule: a track's
# name never leaves the track folders, whatever the page or the file says.
refused '{"TrackName": "../track/injected"}' \
  "TrackName must be a track name of 1 to 32 letters, digits, '-' and '_', not a text"
refused '{"LapTimes": ["", "00.00.00", "x", "", "", "", "", "", ""]}' 'LapTimes[2] must be empty or a clock text'

# A state file is read only as a plain file within its cap: /dev/zero is
# refused at once, with its reason, instead of being read without end.
set +e
timeout 20 "$plinor" --headless --data "$data" --load-state /dev/zero --tick Painting 2>"$tmp/err.txt"
status=$?
set -e
[ "$status" -eq 2 ] || fail "/dev/zero as a state must exit with status 2, got $status"
grep -qF 'the state file /dev/zero cannot be read (keine gewöhnliche Datei)' "$tmp/err.txt" \
  || fail "expected the reason for /dev/zero, got: $(cat "$tmp/err.txt")"

# Every state the game wrote at the end of a golden run loads back unchanged.
for golden in "$(dirname "$0")"/../golden/*/state.json; do
  "$plinor" --headless --run-ms 0 --data "$data" --load-state "$golden" --state "$tmp/golden.json" \
    2>"$tmp/err.txt" || fail "the game's own state $golden was refused: $(cat "$tmp/err.txt")"
  cmp "$golden" "$tmp/golden.json" || fail "$golden must be written back unchanged"
done

# A timer the window does not have is a usage error.
set +e
"$plinor" --headless --data "$data" --tick Painter 2>"$tmp/usage.txt"
status=$?
set -e
[ "$status" -eq 2 ] || fail "an unknown tick must exit with status 2, got $status"
grep -qF -- "--tick expects Timer1, Zaehler, menu or Painting, not 'Painter'" "$tmp/usage.txt" \
  || fail "the message must name the tick: $(cat "$tmp/usage.txt")"
echo "state harness: ok"
