#!/usr/bin/env bash
# The real SDL window under Xvfb: caption, client size and place, the class
# "plinor" under any file name; the error box
# of a failed start-up closed with a key; the title screen once the data exists,
# and in a resized window at the largest whole scale that fits, centred on black;
# the window --scale 2 opens, filled by the frame at twice its size, and the one
# options.ini's Scale=2 opens, --scale 1 over it;
# a hang-up, a quit and SIGTERM each closing the game with its race record; the error box of a race record that cannot be written, and the end with
# status 1 after it; the end of the game when its display goes away.
set -euo pipefail
plinor=$1
build=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/plinor-e2e.XXXXXX")
pids=()
trap stop_all_and_clean EXIT
start_xvfb


# Waits for the visible window of the program with that process id and prints
# its id (by process, not by caption: the title menu soon writes its readout
# there); fails when none comes.
find_window() {
  local id=""
  for _ in $(seq 600); do
    id=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && break
    sleep 0.1
  done
  [ -n "$id" ] && echo "$id"
}

# Ends the test when the program with that process id showed no window; the
# second argument is the file with its standard error.
no_window() {
  local state="is still running"
  if ! kill -0 "$1" 2>/dev/null; then
    local status=0
    wait "$1" || status=$?
    state="ended with status $status"
  fi
  fail "no window of the program appeared; it $state, saying: $(cat "$2") ($2)"
}

# Client size and place of the window; with a second argument, also its caption.
check_geometry() {
  local id=$1
  local name geometry
  if [ $# -gt 1 ]; then
    name=$(xdotool getwindowname "$id")
    [ "$name" = "$2" ] || fail "caption is '$name', not '$2'"
  fi
  geometry=$(xdotool getwindowgeometry "$id")
  # From a here-string, not a pipe: with pipefail, grep -q leaving early could fail the echo.
  grep -q 'Geometry: 320x240' <<<"$geometry" || fail "client area is not 320x240: $geometry"
  grep -q 'Position: 189,104' <<<"$geometry" || fail "window is not at (189, 104): $geometry"
}

# 1. No data: the error box shows in the window; a key closes it and the program
# ends. No timer runs behind a failed start-up, so the caption stays as it was made.
mkdir "$tmp/empty"
"$plinor" --data "$tmp/empty" 2>"$tmp/err.txt" &
game=$!
pids+=($game)
id=$(find_window "$game") || no_window "$game" "$tmp/err.txt"
check_geometry "$id" Plinor
# The box's blue caption bar is on the window before the key that closes it.
frame wait "$id" 10 "$tmp" "$tmp/box.xwd" colour:10,36,106 || fail "the error box did not show"
# The box closes on the key-down, so the window is gone before the key-up; the
# key goes through the server's keyboard, which is let go of again whatever
# happens, so that no key stays down for the programs started after this one.
xdotool windowfocus --sync "$id"
xdotool keydown Return
for _ in $(seq 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
xdotool keyup Return
kill -0 "$game" 2>/dev/null && fail "the program did not end after the error box was closed"
set +e
wait "$game"
status=$?
set -e
[ "$status" -ne 0 ] || fail "a failed start-up must end with a non-zero status"
grep -qF 'Datei gfx\Player.bmp kann nicht geöffnet werden.' "$tmp/err.txt" \
  || fail "standard error lacks the message: $(cat "$tmp/err.txt")"

# 2. With the generated data: the title screen; once the window is resized, the
# frame at the largest whole scale that fits, centred, with black around it
# (never cut off, never on grey). On a copy of the data folder: the end below
# is a close request, which writes the record file into it.
[ -f "$build/data/gfx/Player.bmp" ] || fail "generated data missing in $build/data"
cp -r "$build/data" "$tmp/data"
gfx=$tmp/data/gfx
"$plinor" --data "$tmp/data" 2>"$tmp/err2.txt" &
game=$!
pids+=($game)
id=$(find_window "$game") || no_window "$game" "$tmp/err2.txt"
check_geometry "$id"
frame wait "$id" 10 "$gfx" "$tmp/title.xwd" "shows:Plinor.bmp@40,5" || fail "the title screen did not show"
kill -0 "$game" 2>/dev/null || fail "the game ended by itself: $(cat "$tmp/err2.txt")"
# resized_to W H: the window resized, its client area that large and showing the title frame centred.
sized() { xdotool getwindowgeometry "$id" | grep -q "Geometry: $1x$2\$"; }
centred_title() {
  xwd -silent -id "$id" >"$tmp/resized.xwd" &&
    frame centred "$tmp/resized.xwd" "$gfx" "shows:Plinor.bmp@40,5" >"$tmp/faults.txt" 2>&1
}
resized_to() {
  xdotool windowsize "$id" "$1" "$2"
  wait_until 10 sized "$1" "$2" || fail "the window did not take the size $1 x $2: $(xdotool getwindowgeometry "$id")"
  wait_until 10 centred_title || fail "resized to $1 x $2: $(cat "$tmp/faults.txt")"
}
resized_to 400 300   # once, at (40, 30)
resized_to 700 500   # twice, at (30, 10)
resized_to 700 300   # once, limited by the height, at (190, 30)
resized_to 320 240   # back to the start: the frame fills it
kill -TERM "$game"
wait "$game" || true
[ ! -s "$tmp/err2.txt" ] || fail "unexpected error output: $(cat "$tmp/err2.txt")"

# 2a. --scale 2: the window opens twice the frame, which fills it (at its place,
# (189, 104), a window three times as large would reach beyond this screen).
"$plinor" --data "$tmp/data" --scale 2 2>"$tmp/err2a.txt" &
game=$!
pids+=($game)
id=$(find_window "$game") || no_window "$game" "$tmp/err2a.txt"
wait_until 10 sized 640 480 || fail "--scale 2: the window is not 640 x 480: $(xdotool getwindowgeometry "$id")"
wait_until 10 centred_title || fail "--scale 2: $(cat "$tmp/faults.txt")"
grep -q '(0,0) x2$' "$tmp/faults.txt" || fail "--scale 2: the frame is not at (0, 0) x2: $(cat "$tmp/faults.txt")"
kill -TERM "$game"
wait "$game" || true
[ ! -s "$tmp/err2a.txt" ] || fail "--scale 2: unexpected error output: $(cat "$tmp/err2a.txt")"

# 2b. The player's options.ini: Scale=2 opens the window twice the frame, and
# --scale 1 wins over it for its run without writing it.
mkdir -p "$XDG_DATA_HOME/plinor"
printf '[Options]\nScale=2\n' >"$XDG_DATA_HOME/plinor/options.ini"
for run in file flag; do
  if [ "$run" = file ]; then
    "$plinor" --data "$tmp/data" 2>"$tmp/err2b.txt" &
  else
    "$plinor" --data "$tmp/data" --scale 1 2>"$tmp/err2b.txt" &
  fi
  game=$!
  pids+=($game)
  id=$(find_window "$game") || no_window "$game" "$tmp/err2b.txt"
  if [ "$run" = file ]; then
    wait_until 10 sized 640 480 || fail "options.ini's Scale=2: the window is not 640 x 480: $(xdotool getwindowgeometry "$id")"
  else
    wait_until 10 sized 320 240 || fail "--scale 1 over Scale=2: the window is not 320 x 240: $(xdotool getwindowgeometry "$id")"
  fi
  kill -TERM "$game"
  wait "$game" || true
  [ ! -s "$tmp/err2b.txt" ] || fail "options.ini's scale ($run): unexpected error output: $(cat "$tmp/err2b.txt")"
done
grep -qx 'Scale=2' "$XDG_DATA_HOME/plinor/options.ini" || fail "--scale 1 was written: $(cat "$XDG_DATA_HOME/plinor/options.ini")"
rm "$XDG_DATA_HOME/plinor/options.ini"

# 2d. The window's class is "plinor" whatever the program's file is called (a
# task bar names and groups the window by it), while the caption is the title
# menu's readout as ever.
cp "$plinor" "$tmp/racing-game"
"$tmp/racing-game" --data "$tmp/data" 2>"$tmp/err2d.txt" &
game=$!
pids+=($game)
id=$(find_window "$game") || no_window "$game" "$tmp/err2d.txt"
frame wait "$id" 10 "$gfx" "$tmp/title2d.xwd" "shows:Plinor.bmp@40,5" || fail "the title screen did not show"
class=$(xprop -id "$id" WM_CLASS)
[ "$class" = 'WM_CLASS(STRING) = "plinor", "plinor"' ] || fail "the window's class is not plinor: $class"
readout_rule='^  A: -?[0-9]+ T:  X: -?[0-9]+ Y: -?[0-9]+ G: -?[0-9]+$'
readout() { [[ "$(xdotool getwindowname "$id")" =~ $readout_rule ]]; }
wait_until 10 readout || fail "the caption is not the title menu's readout: '$(xdotool getwindowname "$id")'"
kill -TERM "$game"
wait "$game" || true
[ ! -s "$tmp/err2d.txt" ] || fail "the window's class: unexpected error output: $(cat "$tmp/err2d.txt")"

# 2c. A hang-up or a quit from the terminal is a close request as SIGTERM (and
# an interrupt) is: the game ends well and writes the race record on its way
# out. (A job this script starts in the background ignores interrupts from its
# start, so SIGINT cannot be sent to it here.)
for signal in HUP QUIT TERM; do
  rm -f "$tmp/data/track/last.ini"
  "$plinor" --data "$tmp/data" 2>"$tmp/err2c.txt" &
  game=$!
  pids+=($game)
  id=$(find_window "$game") || no_window "$game" "$tmp/err2c.txt"
  frame wait "$id" 10 "$gfx" "$tmp/title2c.xwd" "shows:Plinor.bmp@40,5" || fail "SIG$signal: the title screen did not show"
  kill -"$signal" "$game"
  set +e
  wait "$game"
  status=$?
  set -e
  [ "$status" -eq 0 ] || fail "SIG$signal must end the game as a close request does, with status 0, got $status"
  [ -s "$tmp/data/track/last.ini" ] || fail "SIG$signal ended the game without the race record"
  [ ! -s "$tmp/err2c.txt" ] || fail "SIG$signal: unexpected error output: $(cat "$tmp/err2c.txt")"
done

# 2b. A race record that cannot be written: closing the window shows the error
# box with the reason; once it is closed the program ends with status 1.
rm -rf "$tmp/data/track/last.ini"
mkdir "$tmp/data/track/last.ini"
"$plinor" --data "$tmp/data" 2>"$tmp/err2b.txt" &
game=$!
pids+=($game)
id=$(find_window "$game") || no_window "$game" "$tmp/err2b.txt"
frame wait "$id" 10 "$gfx" "$tmp/title2b.xwd" "shows:Plinor.bmp@40,5" || fail "the title screen did not show"
python3 "$here/xwin.py" close "$id"
frame wait "$id" 10 "$tmp" "$tmp/record-box.xwd" colour:10,36,106 || fail "the record's error box did not show"
kill -0 "$game" 2>/dev/null || fail "the program ended before the player closed the box"
xdotool windowfocus --sync "$id"
xdotool keydown Return
for _ in $(seq 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
xdotool keyup Return
kill -0 "$game" 2>/dev/null && fail "the program did not end after the record's error box was closed"
set +e
wait "$game"
status=$?
set -e
[ "$status" -eq 1 ] || fail "a record that cannot be written must end with status 1, got $status"
grep -qF 'Datei track\last.ini kann nicht geöffnet werden (der Name gehört einem Ordner).' "$tmp/err2b.txt" \
  || fail "standard error lacks the record's message: $(cat "$tmp/err2b.txt")"

# 3. The display goes away under the title screen: the game ends by itself, with
# a non-zero status, rather than closing its window on a display that is gone.
"$plinor" --data "$tmp/data" 2>"$tmp/err3.txt" &
game=$!
pids+=($game)
id=$(find_window "$game") || no_window "$game" "$tmp/err3.txt"
frame wait "$id" 10 "$gfx" "$tmp/title3.xwd" "shows:Plinor.bmp@40,5" || fail "the title screen did not show"
kill "$xvfb"
for _ in $(seq 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game" 2>/dev/null && fail "the game did not end when its display went away"
set +e
wait "$game"
status=$?
set -e
[ "$status" -ne 0 ] || fail "losing the display must end the game with a non-zero status"
echo "window: ok"
