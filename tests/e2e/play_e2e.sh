#!/usr/bin/env bash
# The game played at its real window under Xvfb: the caption readout of the
# title menu, the title screen and its highlight moved with the arrow keys, a
# race started with Enter and driven with Up held, the close button of a window
# manager writing the record file, and Exit leaving it alone.
#
# Every wait is for something the window shows (its caption, its pixels) or for
# the program's end, with a time limit; nothing waits a fixed time for luck.
# The runs play on a copy of the data folder, as the record file is written into it.
set -euo pipefail
plinor=$1
build=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/plinor-play.XXXXXX")
pids=()
trap stop_all_and_clean EXIT
start_xvfb


[ -f "$build/data/gfx/Player.bmp" ] || fail "generated data missing in $build/data"
cp -r "$build/data" "$tmp/data"
rm -f "$tmp/data/track/last.ini"
gfx=$tmp/data/gfx
record=$tmp/data/track/last.ini

# Keys are held until the window shows what they did, and only then let go: the
# menu looks at its key flags once every 50 ms, so a shorter press may go unseen.
# The server's key repeat is off, so that holding a key while looking is one press.
xwin autorepeat off


# Starts the game with a window watcher in place and sets game, game_log, window.
start_game() {
  local name=$1
  game_log=$tmp/$name-windows.log
  xwin watch "$game_log" 2>>"$tmp/watch-err.txt" &
  pids+=($!)
  wait_until 10 has_line "$game_log" '^ready$' || fail "$name: the window watcher did not start"
  "$plinor" --data "$tmp/data" 2>"$tmp/$name-err.txt" &
  game=$!
  pids+=($game)
  wait_until 60 has_line "$game_log" '^map ' || fail "$name: no window appeared"
  window=$(awk '$1 == "map" { print $2; exit }' "$game_log")
  xdotool windowfocus --sync "$window"
}

# Waits for the frame to pass every check ($1 names the capture kept).
expect_frame() {
  local shot=$tmp/$1.xwd
  shift
  frame wait "$window" 10 "$gfx" "$shot" "$@" || fail "the window did not show that (capture in $shot)"
}

# Holds a key until the frame passes every check, then lets it go.
press() {
  local key=$1
  shift
  xdotool keydown "$key"
  expect_frame "after-$key" "$@"
  xdotool keyup "$key"
}

# Waits for the game to end by itself and checks it ended well.
expect_exit_0() {
  local name=$1
  wait_until 10 ended "$game" || fail "$name: the program did not end"
  local status=0
  wait "$game" || status=$?
  [ "$status" -eq 0 ] || fail "$name: exit status $status: $(cat "$tmp/$name-err.txt")"
  [ ! -s "$tmp/$name-err.txt" ] || fail "$name: unexpected error output: $(cat "$tmp/$name-err.txt")"
}

start=Start.bmp@92,84
start_sel=$start+Start_M.bmp@92,84
options=Options.bmp@111,124
options_sel=$options+Options_M.bmp@111,124
exit_=Exit.bmp@100,164
exit_sel=$exit_+Exit_M.bmp@100,164
vehicle=Schatten.bmp@131,210+Player.bmp@117,180

# ---- 1. Title menu, a race, and the close button.
start_game race

# The caption is "Plinor" from the start, and the menu's readout once it ticks.
wait_until 10 has_line "$game_log" "^name $window   A: " || fail "the caption never showed the menu readout: $(cat "$game_log")"
first_name=$(awk -v w="$window" '$1 == "name" && $2 == w { sub(/^name [0-9]+ /, ""); print; exit }' "$game_log")
[ "$first_name" = "Plinor" ] || fail "the first caption was '$first_name', not 'Plinor'"

# The title screen with Start highlighted; the plain buttons alone would not look like this.
expect_frame title "shows:Plinor.bmp@40,5" "shows:(c).bmp@40,210" \
  "shows:$start_sel" "lacks:$start" "shows:$options" "lacks:$options_sel" "shows:$exit_" "lacks:$exit_sel"

press Down "shows:$start" "lacks:$start_sel" "shows:$options_sel" "shows:$exit_" "lacks:$exit_sel"
press Down "shows:$start" "shows:$options" "lacks:$options_sel" "shows:$exit_sel"
press Up "shows:$start" "lacks:$start_sel" "shows:$options_sel" "shows:$exit_" "lacks:$exit_sel"
press Up "shows:$start_sel" "shows:$options" "lacks:$options_sel"

# Enter on Start: the race, the vehicle standing; no title, no buttons.
press Return "shows:$vehicle" dial bar needle-standing "lacks:Plinor.bmp@40,5" "lacks:$start" "lacks:$options"
clock_before=$(frame clock "$tmp/after-Return.xwd" "$gfx")

# Up held: the vehicle speeds up, and the needle turns right, past a third of the dial.
press Up "shows:$vehicle" dial bar needle-moved:25
clock_after=$(frame clock "$tmp/after-Up.xwd" "$gfx")
[ "$clock_after" -gt "$clock_before" ] || fail "the race clock stood at $clock_before hundredths"

# The close button: the program ends by itself, with the record file written.
xwin close "$window"
expect_exit_0 race
[ -f "$record" ] || fail "no track/last.ini after the window was closed"
"$e2e_python" - "$record" <<'PY' || fail "track/last.ini is not the record of 8 laps of 8 checkpoints: $(cat "$record")"
import re, sys
sections, current = {}, None
for line in open(sys.argv[1], encoding="ascii").read().splitlines():
    if not line.strip():
        continue
    m = re.fullmatch(r"\[(lap[0-9]+)\]", line)
    if m:
        current = sections.setdefault(m.group(1), [])
        continue
    m = re.fullmatch(r"(CP[0-9]+)=(-?[0-9]+)", line)
    if not m or current is None:
        sys.exit(f"unexpected line: {line!r}")
    current.append(m.group(1))
want = {f"lap{i}": [f"CP{j}" for j in range(8)] for i in range(8)}
sys.exit(0 if sections == want else f"sections: {sections}")
PY

# ---- 2. Exit from the menu: the program ends without touching the record file.
printf '; kept as it is\n[lap0]\nCP0=4711\n' >"$record"
cp "$record" "$tmp/record-before"
start_game leave
expect_frame leave-title "shows:$start_sel" "shows:$options" "shows:$exit_"
press Down "shows:$options_sel" "shows:$exit_"
press Down "shows:$options" "lacks:$options_sel" "shows:$exit_sel"
xdotool keydown Return
expect_exit_0 leave
xdotool keyup Return
cmp "$record" "$tmp/record-before" || fail "leaving with Exit changed track/last.ini"
echo "play: ok"
