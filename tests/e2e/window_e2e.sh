#!/usr/bin/env bash
# The real SDL window under Xvfb: caption, client size and place; the error box
# of a failed start-up closed with a key; the title screen once the data exists,
# with the title menu's camera readout as its caption.
set -euo pipefail
plinor=$1
build=$2
source "$(dirname "$0")/lib.sh"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/plinor-e2e.XXXXXX")
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$tmp"
}
trap cleanup EXIT

command -v Xvfb >/dev/null || fail "Xvfb is not installed (scripts/setup.sh installs it)"
exec 3>"$tmp/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$tmp/display")"
export SDL_VIDEODRIVER=x11

# Waits for the window of the game with that process id and prints its id.
find_window() {
  local id=""
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && break
    sleep 0.1
  done
  [ -n "$id" ] || fail "no window of the game appeared"
  echo "$id"
}

# Prints "R G B" of the window's pixel at (x, y).
pixel_at() {
  xwd -silent -id "$1" >"$tmp/shot.xwd"
  python3 - "$tmp/shot.xwd" "$2" "$3" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
x, y = int(sys.argv[2]), int(sys.argv[3])
header = struct.unpack('>25I', data[:100])
header_size, width, bpp, bytes_per_line, ncolors = header[0], header[4], header[11], header[12], header[19]
assert bpp == 32, bpp
offset = header_size + ncolors * 12 + y * bytes_per_line + x * 4
b, g, r = data[offset], data[offset + 1], data[offset + 2]
print(r, g, b)
PY
}

# check_geometry ID CAPTION: the caption matches the extended regular expression CAPTION.
check_geometry() {
  local id=$1 caption=$2
  local name geometry
  name=$(xdotool getwindowname "$id")
  [[ $name =~ $caption ]] || fail "caption is '$name', not '$caption'"
  geometry=$(xdotool getwindowgeometry "$id")
  echo "$geometry" | grep -q 'Geometry: 320x240' || fail "client area is not 320x240: $geometry"
  echo "$geometry" | grep -q 'Position: 189,104' || fail "window is not at (189, 104): $geometry"
}

# 1. No data: the error box shows in the window; a key closes it and the program ends.
mkdir "$tmp/empty"
"$plinor" --data "$tmp/empty" 2>"$tmp/err.txt" &
game=$!
pids+=($game)
id=$(find_window "$game")
check_geometry "$id" '^Plinor$'
sleep 0.5
# The box closes on the key-down, so the window may be gone before the key-up.
xdotool key --window "$id" Return 2>/dev/null || true
for _ in $(seq 50); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game" 2>/dev/null && fail "the program did not end after the error box was closed"
set +e
wait "$game"
status=$?
set -e
[ "$status" -ne 0 ] || fail "a failed start-up must end with a non-zero status"
grep -qF 'Datei gfx\Player.bmp kann nicht geöffnet werden.' "$tmp/err.txt" \
  || fail "standard error lacks the message: $(cat "$tmp/err.txt")"

# 2. With the generated data: the title screen, the frame at the top-left and
# button-face grey around it once the window is enlarged.
data=$build/data
[ -f "$data/gfx/Player.bmp" ] || fail "generated data missing in $data"
"$plinor" --data "$data" 2>"$tmp/err2.txt" &
game=$!
pids+=($game)
id=$(find_window "$game")
sleep 1
kill -0 "$game" 2>/dev/null || fail "the game ended by itself: $(cat "$tmp/err2.txt")"
# Every tick of the title menu writes its camera readout into the caption.
check_geometry "$id" '^  A: [0-9]+ T:  X: [0-9]+ Y: [0-9]+ G: [0-9]+$'
xdotool windowsize "$id" 400 300
sleep 1
read -r r g b < <(pixel_at "$id" 390 290)
[ "$r $g $b" = "212 208 200" ] || fail "outside the frame the client area should be grey, got $r $g $b"
read -r r g b < <(pixel_at "$id" 160 200)
[ "$r $g $b" != "212 208 200" ] || fail "the frame is missing at the top-left"
kill -TERM "$game"
wait "$game" || true
[ ! -s "$tmp/err2.txt" ] || fail "unexpected error output: $(cat "$tmp/err2.txt")"
echo "window: ok"
