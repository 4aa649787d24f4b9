#!/usr/bin/env bash
# --smooth on the real program, headless on a display of 60 Hz: the race ends
# in the same state, byte for byte, as the same keys without it (a clean half
# lap, a crash through soft walls, the autopilot's whole race, a counted
# start); in a race the frames come at every refresh, 0, 16, 33, 50, 66, ...,
# three to a step of 50 ms; the sound is the same; --refresh-hz alone and
# --smooth alone show the frames of the frame timer as ever; the recording of
# a smooth run is the plain run's, and its replay with the same flags shows the
# same frames.
set -euo pipefail
plinor=$1
build=$2
here=$(dirname "$0")
source "$here/lib.sh"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/plinor-e2e.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
data=$build/data
golden=$here/../golden
smooth=(--smooth --refresh-hz 60)

# run NAME INPUT MS FLAGS...: frames and final state of a headless run.
run() {
  local name=$1 input=$2 ms=$3
  shift 3
  "$plinor" --headless "$@" --run-ms "$ms" --data "$data" --input "$input" --frames "$tmp/$name-frames.txt" \
    --state "$tmp/$name.json" 2>"$tmp/$name-err.txt" || fail "$name: $(cat "$tmp/$name-err.txt")"
}

for case in half_lap wall_crash autopilot_race; do
  ms=$(cat "$golden/$case/run-ms.txt")
  run "$case-plain" "$golden/$case/input.txt" "$ms"
  run "$case-smooth" "$golden/$case/input.txt" "$ms" "${smooth[@]}"
  cmp -s "$tmp/$case-plain.json" "$tmp/$case-smooth.json" ||
    fail "$case: smooth motion changed the state: $(diff "$tmp/$case-plain.json" "$tmp/$case-smooth.json" | head)"
  [ "$(wc -l <"$tmp/$case-smooth-frames.txt")" -gt "$(wc -l <"$tmp/$case-plain-frames.txt")" ] ||
    fail "$case: no frames between the steps"
done
grep -q '"Crashed": true' "$tmp/wall_crash-smooth.json" || fail "the crash run should end wrecked"

printf '%s\n' '100 down Enter' '120 up Enter' '3300 down Up' '5500 down Left' '5900 up Left' >"$tmp/counted.txt"
run counted-plain "$tmp/counted.txt" 8000 --countdown
run counted-smooth "$tmp/counted.txt" 8000 --countdown "${smooth[@]}"
cmp -s "$tmp/counted-plain.json" "$tmp/counted-smooth.json" || fail "smooth motion changed the counted race's state"

# In the race (from 2 s to 9 s of the half lap) a frame at every refresh of
# 60 Hz, k * 1000 / 60 ms rounded down, and at no other moment.
awk '$1 >= 2000 && $1 <= 9000 { print $1 }' "$tmp/half_lap-smooth-frames.txt" >"$tmp/times.txt"
awk 'BEGIN { for (k = 0; k * 1000 / 60 <= 9000; ++k) { t = int(k * 1000 / 60); if (t >= 2000) print t } }' \
  >"$tmp/refreshes.txt"
cmp -s "$tmp/times.txt" "$tmp/refreshes.txt" ||
  fail "the race's frames are not the 60 Hz refreshes: $(diff "$tmp/refreshes.txt" "$tmp/times.txt" | head)"
[ "$(sed -n 1,12p "$tmp/refreshes.txt" | tr '\n' ' ')" = "2000 2016 2033 2050 2066 2083 2100 2116 2133 2150 2166 2183 " ] ||
  fail "the 60 Hz moments are not 2000, 2016, 2033, 2050, ...: $(sed -n 1,12p "$tmp/refreshes.txt" | tr '\n' ' ')"
# ... each its own picture: a frame between two steps is not the step's.
[ "$(awk '$1 >= 2000 && $1 <= 9000 { print $2 }' "$tmp/half_lap-smooth-frames.txt" | uniq | wc -l)" -gt 400 ] ||
  fail "the frames between the steps repeat the steps' pictures"
# At a step's moment the frame between is where the Painting frame shows the
# race (the pose of the step before), with the display of the step just made.
grep -q '^2000 ' "$tmp/half_lap-plain-frames.txt" || fail "no Painting frame at 2000 ms"

# The sound only listens to the steps: the same samples with the frames between.
"$plinor" --headless --run-ms 6000 --data "$data" --input "$golden/half_lap/input.txt" --sound "$tmp/plain.wav" 2>/dev/null
"$plinor" --headless "${smooth[@]}" --run-ms 6000 --data "$data" --input "$golden/half_lap/input.txt" \
  --sound "$tmp/smooth.wav" 2>/dev/null
cmp -s "$tmp/plain.wav" "$tmp/smooth.wav" || fail "smooth motion changed the sound"

# Either alone: the frames of the frame timer, as without both.
ms=$(cat "$golden/half_lap/run-ms.txt")
run hz-only "$golden/half_lap/input.txt" "$ms" --refresh-hz 60
run smooth-only "$golden/half_lap/input.txt" "$ms" --smooth
cmp -s "$tmp/half_lap-plain-frames.txt" "$tmp/hz-only-frames.txt" || fail "--refresh-hz alone changed the frames"
cmp -s "$tmp/half_lap-plain-frames.txt" "$tmp/smooth-only-frames.txt" || fail "--smooth without a display rate changed the frames"

# Nothing of the frames between goes into a recording; its replay with the
# same flags shows the same frames and ends in the same state.
"$plinor" --headless --run-ms 6000 --data "$data" --input "$golden/half_lap/input.txt" --record "$tmp/plain-rec.txt" \
  2>/dev/null
"$plinor" --headless "${smooth[@]}" --run-ms 6000 --data "$data" --input "$golden/half_lap/input.txt" \
  --record "$tmp/smooth-rec.txt" --frames "$tmp/recorded-frames.txt" --state "$tmp/recorded.json" 2>/dev/null
cmp -s "$tmp/plain-rec.txt" "$tmp/smooth-rec.txt" ||
  fail "smooth motion wrote into the recording: $(diff "$tmp/plain-rec.txt" "$tmp/smooth-rec.txt" | head)"
"$plinor" --headless "${smooth[@]}" --replay "$tmp/smooth-rec.txt" --data "$data" --frames "$tmp/replayed-frames.txt" \
  --state "$tmp/replayed.json" 2>"$tmp/replay-err.txt" || fail "the replay failed: $(cat "$tmp/replay-err.txt")"
cmp -s "$tmp/recorded-frames.txt" "$tmp/replayed-frames.txt" ||
  fail "the replay's frames differ: $(diff "$tmp/recorded-frames.txt" "$tmp/replayed-frames.txt" | head -4)"
cmp -s "$tmp/recorded.json" "$tmp/replayed.json" || fail "the replay's state differs"

# A window refreshes at its display's rate: --refresh-hz is the virtual clock's.
status=0
"$plinor" --refresh-hz 60 >/dev/null 2>"$tmp/err.txt" || status=$?
[ $status -eq 2 ] && has_line "$tmp/err.txt" "--refresh-hz needs --headless" || fail "--refresh-hz in a window: $status, $(cat "$tmp/err.txt")"
status=0
"$plinor" --headless --run-ms 100 --refresh-hz 0 >/dev/null 2>"$tmp/err.txt" || status=$?
[ $status -eq 2 ] || fail "--refresh-hz 0 should be refused"
echo "smooth e2e: ok"
