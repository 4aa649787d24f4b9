#!/usr/bin/env bash
# The comforts beyond the game, headless on the generated data:
# - P pauses a race: one frame with the label, then nothing until P again; the
#   run goes on exactly where it stopped, so every later frame and the final
#   state are those of the same run without the pause, shifted by its length.
# - P in the title menu changes nothing.
# - F12 writes the frame as a PNG into the working directory and names it on
#   standard error; its notice shows on the frames after the press.
set -euo pipefail
plinor=$(realpath "$1")
build=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/plinor-comforts.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
data=$(realpath "$build/data")
[ -f "$data/gfx/Player.bmp" ] || fail "generated data missing in $data"
cd "$tmp"

# Half a lap at full throttle: the stored golden run's keys.
grep -v '^#' "$here/../golden/half_lap/input.txt" >plain.txt
run() { # INPUT MS NAME
  "$plinor" --headless --run-ms "$2" --data "$data" --input "$1" --frames "$3.frames" --state "$3.json" 2>"$3.err"
}
run plain.txt 11000 plain

# The same with a pause of 2000 ms at 3003 ms: the keys after it come 2000 ms later.
awk '{ if ($1 + 0 > 3003) $1 += 2000; print }' plain.txt >paused.txt
printf '3003 down P\n3010 up P\n5003 down P\n5010 up P\n' >>paused.txt
sort -n -s -k1,1 paused.txt -o paused.txt
run paused.txt 13000 paused

cmp -s plain.json paused.json || fail "the paused run ends in another state: $(diff plain.json paused.json | head -n 6)"
diff <(awk '$1 <= 3003' plain.frames) <(awk '$1 < 3003' paused.frames) >/dev/null ||
  fail "the frames before the pause differ"
[ "$(awk '$1 >= 3003 && $1 <= 5003' paused.frames | wc -l)" -eq 1 ] ||
  fail "a paused race shows one frame with its label, then none: $(awk '$1 >= 3003 && $1 <= 5003' paused.frames | head -n 3)"
[ "$(awk '$1 == 3003' paused.frames | cut -d' ' -f2 | tail -n 1)" != "$(awk '$1 <= 3003' plain.frames | tail -n 1 | cut -d' ' -f2)" ] ||
  fail "the pause frame looks like the frame before it: no label"
diff <(awk '$1 > 3003 { print $1 + 2000, $2 }' plain.frames) <(awk '$1 > 5003' paused.frames) >/dev/null ||
  fail "the frames after the pause are not those of the run without it, 2000 ms later"

# P in the title menu: the run is the same frame for frame.
printf '200 down P\n250 up P\n' >menu_p.txt
printf '' >menu.txt
run menu.txt 1500 menu
run menu_p.txt 1500 menu_p
cmp -s menu.frames menu_p.frames || fail "P changed the title menu"
cmp -s menu.json menu_p.json || fail "P changed the state in the title menu"

# F12: a PNG in the working directory, named on standard error; held, once.
printf '700 down F12\n1500 up F12\n' >shot.txt
run shot.txt 1600 shot
shots=(plinor-*.png)
[ "${#shots[@]}" -eq 1 ] && [ -f "${shots[0]}" ] || fail "F12 held for 800 ms wrote ${#shots[@]} files: ${shots[*]}"
# The name as the README gives it: plinor-<date>-<time>-<milliseconds>.png.
[[ "${shots[0]}" =~ ^plinor-[0-9]{8}-[0-9]{6}-[0-9]{3}\.png$ ]] || fail "the screenshot's name ${shots[0]} is not plinor-<date>-<time>-<milliseconds>.png"
grep -qF "screenshot ${shots[0]}" shot.err || fail "the screenshot's name is not on standard error: $(cat shot.err)"
[ "$(head -c 8 "${shots[0]}" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] || fail "${shots[0]} is not a PNG"
# Its notice is on the frames from the press on: before it the frames are those
# of the title menu without F12, after it none is.
diff <(awk '$1 < 700' menu.frames) <(awk '$1 < 700' shot.frames) >/dev/null || fail "the frames before F12 differ"
same=$(awk 'NR == FNR { seen[$1] = $2; next } $1 >= 700 && $1 <= 1500 && seen[$1] == $2' menu.frames shot.frames)
[ -z "$same" ] || fail "frames after F12 without its notice: $(head -n 3 <<<"$same")"
echo "pause: exact resume after 2000 ms; P ignored in the menu; F12 wrote ${shots[0]}"
