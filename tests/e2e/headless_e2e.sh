#!/usr/bin/env bash
# The real program on the virtual clock: start-up failure and success, screenshots,
# the state dump, and that the same input gives the same output byte for byte;
# a replay or input file without end refused with status 2; a recording
# replayed on the data it was made with, and refused on other data.
set -euo pipefail
plinor=$1
build=$2
source "$(dirname "$0")/lib.sh"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/plinor-e2e.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

# Without data the start-up stops at the first picture, with the error box on
# standard error and a non-zero exit status.
mkdir "$tmp/empty"
set +e
"$plinor" --headless --run-ms 500 --data "$tmp/empty" --state "$tmp/failed.json" 2>"$tmp/err.txt"
status=$?
set -e
[ "$status" -ne 0 ] || fail "a failed start-up must end with a non-zero status"
grep -qF 'Datei gfx\Player.bmp kann nicht geöffnet werden.' "$tmp/err.txt" \
  || fail "missing error text, got: $(cat "$tmp/err.txt")"
[ "$(wc -l <"$tmp/err.txt")" -eq 1 ] || fail "one error box expected: $(cat "$tmp/err.txt")"

# The same box in English with --lang en, and in German again with --lang de.
set +e
"$plinor" --headless --run-ms 500 --data "$tmp/empty" --lang en 2>"$tmp/err-en.txt"
status=$?
"$plinor" --headless --run-ms 500 --data "$tmp/empty" --lang de 2>"$tmp/err-de.txt"
status_de=$?
set -e
[ "$status" -ne 0 ] && [ "$status_de" -ne 0 ] || fail "a failed start-up must end with a non-zero status in both languages"
grep -qF 'File gfx\Player.bmp cannot be opened.' "$tmp/err-en.txt" \
  || fail "missing English error text, got: $(cat "$tmp/err-en.txt")"
cmp -s "$tmp/err.txt" "$tmp/err-de.txt" || fail "--lang de must say what the default says: $(cat "$tmp/err-de.txt")"

# Bad arguments are refused with a message.
set +e
"$plinor" --headless --run-ms nope 2>"$tmp/usage.txt"
status=$?
set -e
[ "$status" -eq 2 ] || fail "a bad argument must exit with status 2, got $status"
grep -q -- '--run-ms' "$tmp/usage.txt" || fail "the message must name the option"

data=$build/data
[ -f "$data/gfx/Player.bmp" ] || fail "generated data missing in $data"

# A file without end (or beyond what any file of its kind holds) is refused
# once it has given that much, with a plain message and status 2.
for option in --replay --input; do
  set +e
  "$plinor" --headless --run-ms 500 --data "$data" "$option" /dev/zero 2>"$tmp/endless.txt"
  status=$?
  set -e
  [ "$status" -eq 2 ] || fail "$option /dev/zero must end with status 2, got $status: $(head -c 300 "$tmp/endless.txt")"
  grep -qE "^plinor: (replay|input) file /dev/zero: " "$tmp/endless.txt" ||
    fail "$option /dev/zero: no plain message: $(head -c 300 "$tmp/endless.txt")"
done

# With the generated data the game comes up with no error box and runs: Enter on
# the highlighted Start begins the race, Space makes the walls soft, and Enter in
# the race adds energy (seen between two steps: the next one caps it at the maximum).
printf '100 down Enter\n200 up Enter\n300 down Space\n320 up Space\n1005 down Enter\n1010 up Enter\n' >"$tmp/input.txt"
for run in a b; do
  "$plinor" --headless --run-ms 1020 --data "$data" --input "$tmp/input.txt" \
    --shot "50:$tmp/$run-50.bmp" --shot "1000:$tmp/$run-1000.png" --state "$tmp/$run.json" \
    2>"$tmp/$run-err.txt"
  [ ! -s "$tmp/$run-err.txt" ] || fail "unexpected output on standard error: $(cat "$tmp/$run-err.txt")"
done
cmp "$tmp/a.json" "$tmp/b.json" || fail "the state differs between two equal runs"
cmp "$tmp/a-1000.png" "$tmp/b-1000.png" || fail "the screenshot differs between two equal runs"
grep -q '"Energy": 1010' "$tmp/a.json" || fail "Enter should have added 10 energy: $(cat "$tmp/a.json")"
grep -q '"WallsSolid": false' "$tmp/a.json" || fail "Space should have toggled the walls"
grep -q '"RaceActive": true' "$tmp/a.json" || fail "Enter on Start should have begun the race"
grep -q '"TrackName": "demo"' "$tmp/a.json" || fail "track name"
grep -q '"Angle": 0,' "$tmp/a.json" || fail "the heading of the start"
[ -s "$tmp/a-50.bmp" ] && [ -s "$tmp/a-1000.png" ] || fail "screenshots missing"

# The same keys from a pipe give the same run.
"$plinor" --headless --run-ms 1020 --data "$data" --input <(cat "$tmp/input.txt") --state "$tmp/piped.json"
cmp "$tmp/a.json" "$tmp/piped.json" || fail "keys from a pipe gave another state"

# A recording names the data it was played on: replayed on the same data it
# ends in the same state; on data with a track built since, it says so and
# ends with status 2 without running; a recording without that line (of an
# older version) still replays.
cp -r "$data" "$tmp/changed"
"$plinor" --headless --run-ms 1020 --data "$tmp/changed" --input "$tmp/input.txt" --record "$tmp/run.rec" \
  --state "$tmp/recorded.json"
sed -n 2p "$tmp/run.rec" | grep -qE '^data demo [0-9a-f]{16}$' || fail "no data line: $(head -n 3 "$tmp/run.rec")"
"$plinor" --headless --data "$tmp/changed" --replay "$tmp/run.rec" --state "$tmp/replayed.json"
cmp -s "$tmp/recorded.json" "$tmp/replayed.json" || fail "the replay on the same data ended in another state"
for map in G H z; do cp "$tmp/changed/Track/Demo$map.bmp" "$tmp/changed/Track/Built$map.bmp"; done
set +e
"$plinor" --headless --data "$tmp/changed" --replay "$tmp/run.rec" --state "$tmp/other.json" 2>"$tmp/other-err.txt"
status=$?
set -e
[ "$status" -eq 2 ] || fail "a replay on other data must end with status 2, got $status: $(cat "$tmp/other-err.txt")"
grep -qE '^plinor: this recording was made with other game data \(track demo, data [0-9a-f]{16}; here track demo, data [0-9a-f]{16}\); it cannot replay here$' \
  "$tmp/other-err.txt" || fail "a replay on other data was not told plainly: $(cat "$tmp/other-err.txt")"
[ ! -e "$tmp/other.json" ] || fail "a replay on other data ran"
sed 2d "$tmp/run.rec" >"$tmp/old.rec"
rm "$tmp/changed/Track/Built"*
"$plinor" --headless --data "$tmp/changed" --replay "$tmp/old.rec" --state "$tmp/old.json" ||
  fail "a recording without a data line did not replay"
cmp -s "$tmp/recorded.json" "$tmp/old.json" || fail "a recording without a data line ended in another state"

# A screenshot into a missing folder is one line on standard error; the run
# goes on to its end and leaves its state.
"$plinor" --headless --run-ms 500 --data "$data" --input /dev/null --shot "100:$tmp/missing/shot.bmp" \
  --state "$tmp/lost-shot.json" 2>"$tmp/lost-shot-err.txt" || fail "a lost screenshot must not fail the run"
[ "$(wc -l <"$tmp/lost-shot-err.txt")" -eq 1 ] && grep -qF "$tmp/missing/shot.bmp" "$tmp/lost-shot-err.txt" \
  || fail "one line naming the screenshot expected, got: $(cat "$tmp/lost-shot-err.txt")"
[ -s "$tmp/lost-shot.json" ] || fail "no state after a lost screenshot"
echo "headless run: ok"
