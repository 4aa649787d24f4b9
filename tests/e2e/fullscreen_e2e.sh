#!/usr/bin/env bash
# Fullscreen at the real window under Xvfb (1024 x 768) with a window manager:
# F11 shows the frame at the largest whole scale that fits, 3, as 960 x 720 at
# (32, 24) with black around it, drawn again where a window over it was;
# Alt+Enter brings the window back at its size and place, and toggles again
# without its Enter reaching the title menu (which would start a race);
# --fullscreen starts in it. The window manager's maximise shows the frame the
# same way in the larger window.
set -euo pipefail
plinor=$1
build=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/plinor-fullscreen.XXXXXX")
pids=()
trap stop_all_and_clean EXIT
command -v openbox >/dev/null || fail "openbox is not installed (scripts/setup.sh installs it)"
start_xvfb
openbox >"$tmp/openbox.txt" 2>&1 &
pids+=($!)
# The window manager announces itself on the root window once it manages windows.
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_until 30 wm_ready || fail "openbox did not start: $(cat "$tmp/openbox.txt")"

[ -f "$build/data/gfx/Player.bmp" ] || fail "generated data missing in $build/data"
gfx=$build/data/gfx
# The title menu as it shows at the start: title, notice and the buttons, Start highlighted.
title=("shows:Plinor.bmp@40,5" "shows:(c).bmp@40,210" "shows:Start_M.bmp@92,84" "shows:Options.bmp@111,124")

# The whole screen shows the frame at (32, 24), three times larger, with the title menu.
fullscreen_shown() {
  xwd -root -silent >"$tmp/screen.xwd"
  frame scaled "$tmp/screen.xwd" 32 24 3 "$gfx" "${title[@]}" >"$tmp/faults.txt" 2>&1
}
geometry() { xdotool getwindowgeometry "$window" | tr -s ' ' | paste -sd ' '; }
same_geometry() { [ "$(geometry)" = "$1" ]; }
viewable() { xwininfo -id "$window" 2>/dev/null | grep -q 'Map State: IsViewable'; }

start_game() {
  "$plinor" --data "$build/data" "$@" 2>>"$tmp/err.txt" &
  game=$!
  pids+=($game)
  wait_until 10 eval 'window=$(xdotool search --pid "$game" 2>/dev/null | tail -n 1); [ -n "$window" ]' ||
    fail "no window appeared"
  # The window is made hidden and shown once the pictures are loaded, which
  # takes a while under the sanitizers on a busy machine.
  wait_until 60 viewable || fail "the window was not shown: $(xwininfo -id "$window" | grep 'Map State')"
  wait_until 10 xdotool windowfocus --sync "$window" 2>/dev/null ||
    fail "the window did not take the keyboard: focus is on $(xdotool getwindowfocus 2>&1)"
}

start_game
sleep 0.5  # the window manager places the window once it is shown
windowed=$(geometry)

xdotool key F11
wait_until 10 fullscreen_shown || fail "F11: no frame at (32, 24) x3: $(cat "$tmp/faults.txt")"

# A window over the black and a corner of the frame, taken away: the game draws
# both again, the black too, though a frame otherwise leaves the black alone.
xwin cover 0 0 200 150 300
wait_until 10 fullscreen_shown ||
  fail "a window over the corner, taken away: no frame at (32, 24) x3 on black: $(cat "$tmp/faults.txt")"

xdotool key alt+Return
wait_until 10 same_geometry "$windowed" || fail "Alt+Enter did not bring back '$windowed': now '$(geometry)'"

xdotool key alt+Return
wait_until 10 fullscreen_shown ||
  fail "Alt+Enter: no fullscreen title menu (did its Enter start a race?): $(cat "$tmp/faults.txt")"
xdotool key F11
wait_until 10 same_geometry "$windowed" || fail "F11 did not bring back '$windowed': now '$(geometry)'"

# Maximised by the window manager: the client area grows to what the screen
# leaves it beside the title bar, and the frame to 3 times, centred on black.
maximised_shown() {
  xwd -silent -id "$window" >"$tmp/maximised.xwd" &&
    frame centred "$tmp/maximised.xwd" "$gfx" "${title[@]}" >"$tmp/faults.txt" 2>&1 &&
    grep -q ' x3$' "$tmp/faults.txt"
}
xwin maximise "$window"
wait_until 10 maximised_shown || fail "maximised: $(cat "$tmp/faults.txt"), window '$(geometry)'"
maximised=$(head -n1 "$tmp/faults.txt")
stop_processes "$game"

start_game --fullscreen
wait_until 10 fullscreen_shown || fail "--fullscreen: no frame at (32, 24) x3: $(cat "$tmp/faults.txt")"
echo "fullscreen at 1024 x 768: the frame at (32, 24), 960 x 720; back at $windowed; maximised $maximised"
