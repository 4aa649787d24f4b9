#!/usr/bin/env bash
# A race played at the real window under Xvfb with --record and --state, keys
# held long enough to repeat, a pause and the close button; the recorded file
# replayed headless ends in the same game state, byte for byte, and leaves the
# race record alone. A broken replay file is refused with its line and exit 2.
set -euo pipefail
plinor=$1
build=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/plinor-replay.XXXXXX")
pids=()
trap stop_all_and_clean EXIT
start_xvfb


[ -f "$build/data/gfx/Player.bmp" ] || fail "generated data missing in $build/data"
cp -r "$build/data" "$tmp/data"
rm -f "$tmp/data/track/last.ini"
gfx=$tmp/data/gfx
journal=$tmp/run.txt

# The server repeats held keys as a keyboard does: the repeats are part of the run.
xwin autorepeat on

xwin watch "$tmp/windows.log" 2>>"$tmp/watch-err.txt" &
pids+=($!)
wait_until 10 has_line "$tmp/windows.log" '^ready$' || fail "the window watcher did not start"
"$plinor" --data "$tmp/data" --record "$journal" --state "$tmp/window.json" 2>"$tmp/window-err.txt" &
game=$!
pids+=($game)
wait_until 60 has_line "$tmp/windows.log" '^map ' || fail "no window appeared"
window=$(awk '$1 == "map" { print $2; exit }' "$tmp/windows.log")
xdotool windowfocus --sync "$window"

vehicle=Schatten.bmp@131,210+Player.bmp@117,180
frame wait "$window" 10 "$gfx" "$tmp/title.xwd" "shows:Plinor.bmp@40,5" || fail "no title menu"
# Enter until the race shows (the menu looks at its keys every 50 ms).
xdotool keydown Return
frame wait "$window" 10 "$gfx" "$tmp/race.xwd" "shows:$vehicle" "lacks:Plinor.bmp@40,5" || fail "no race"
xdotool keyup Return

# Drive: throttle held past the key repeat's delay, a turn, a pause, brakes.
xdotool keydown Up
sleep 1.2
xdotool keydown Left
sleep 0.4
xdotool keyup Left
sleep 0.3
xdotool key p
sleep 0.4
xdotool key p
xdotool keyup Up
xdotool keydown Down
sleep 0.3
xdotool keyup Down

xwin close "$window"
wait_until 30 ended "$game" || fail "the program did not end after the close button"
status=0
wait "$game" || status=$?
[ "$status" -eq 0 ] || fail "the window run ended with $status: $(cat "$tmp/window-err.txt")"
[ -f "$tmp/window.json" ] || fail "the window wrote no --state file"
[ -f "$tmp/data/track/last.ini" ] || fail "the window run wrote no race record"

# The journal: the version header, then keys (some repeated), ticks of every
# running timer, the close at the end.
read -r magic version mode <"$journal"
[ "$magic $mode" = "plinor-replay window" ] || fail "journal header: $(head -n1 "$journal")"
[ "$version" = "$("$plinor" --version | awk '{print $2}')" ] || fail "journal version $version"
for line in ' down Enter$' ' up Enter$' ' down Up$' ' down Left$' ' down P$' ' tick Timer1$' ' tick Zaehler$' \
  ' tick Painting$' ' tick menu$' ' close$'; do
  grep -q -- "$line" "$journal" || fail "the journal has no line matching '$line'"
done
ups=$(grep -c ' down Up$' "$journal")
[ "$ups" -gt 3 ] || fail "the held Up did not repeat ($ups key-downs)"
tail -n 1 "$journal" | grep -q ' close$' || fail "the journal does not end with the close: $(tail -n 3 "$journal")"
grep -q '"RaceActive": true' "$tmp/window.json" || fail "the window run ended without a race"

# The replay: the same state, and the race record as the window left it.
cp "$tmp/data/track/last.ini" "$tmp/record-before"
status=0
"$plinor" --headless --replay "$journal" --data "$tmp/data" --state "$tmp/replay.json" 2>"$tmp/replay-err.txt" ||
  status=$?
[ "$status" -eq 0 ] || fail "the replay ended with $status: $(cat "$tmp/replay-err.txt")"
[ ! -s "$tmp/replay-err.txt" ] || fail "the replay complained: $(cat "$tmp/replay-err.txt")"
diff -u "$tmp/window.json" "$tmp/replay.json" >"$tmp/state.diff" ||
  fail "the replay ended in another state: $(head -n 40 "$tmp/state.diff")"
cmp -s "$tmp/record-before" "$tmp/data/track/last.ini" || fail "the replay changed track/last.ini"

# A broken line: its number and what is wrong, exit status 2, nothing run.
sed '5s/.*/1x2 tick Timer1/' "$journal" >"$tmp/broken.txt"
status=0
"$plinor" --headless --replay "$tmp/broken.txt" --data "$tmp/data" --state "$tmp/broken.json" \
  2>"$tmp/broken-err.txt" || status=$?
[ "$status" -eq 2 ] || fail "a broken replay file ended with $status, not 2"
grep -qF "replay file $tmp/broken.txt, line 5: bad time '1x2'" "$tmp/broken-err.txt" ||
  fail "the message was: $(cat "$tmp/broken-err.txt")"
[ ! -e "$tmp/broken.json" ] || fail "a refused replay ran"
echo "recorded $(wc -l <"$journal") lines ($ups key-downs of Up) and replayed them to the same state"
