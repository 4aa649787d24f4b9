#!/usr/bin/env bash
# The real program with --track: a copy of the demo track under another name in
# the player's folder is shown and raced exactly as the demo track is; a track
# that is nowhere and a name that is no name end with status 2 and a message.
set -euo pipefail
plinor=$1
build=$2
source "$(dirname "$0")/lib.sh"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/plinor-e2e.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

data=$build/data
[ -f "$data/Track/DemoG.bmp" ] || fail "generated data missing in $data"
export XDG_DATA_HOME=$tmp/xdg
player=$XDG_DATA_HOME/plinor
mkdir -p "$player/Track" "$player/track"
for suffix in G H z; do cp "$data/Track/Demo$suffix.bmp" "$player/Track/Hill$suffix.bmp"; done
cp "$data/track/demo.ini" "$player/track/hill.ini"

printf '100 down Enter\n200 up Enter\n' >"$tmp/input.txt"
for track in default Hill; do
  args=()
  [ "$track" = default ] || args=(--track "$track")
  "$plinor" --headless --run-ms 1500 --data "$data" "${args[@]}" --input "$tmp/input.txt" \
    --frames "$tmp/$track-frames.txt" --state "$tmp/$track.json" 2>"$tmp/$track-err.txt"
  [ ! -s "$tmp/$track-err.txt" ] || fail "$track: unexpected output on standard error: $(cat "$tmp/$track-err.txt")"
done
grep -q '"TrackName": "Hill"' "$tmp/Hill.json" || fail "the chosen track's name: $(cat "$tmp/Hill.json")"
grep -q '"RaceActive": true' "$tmp/Hill.json" || fail "Enter on Start should have begun the race on Hill"
grep -q '"TrackName": "demo"' "$tmp/default.json" || fail "without --track Start races the demo track"
cmp "$tmp/default-frames.txt" "$tmp/Hill-frames.txt" || fail "the copy of the demo track looks other than the demo track"
[ ! -e "$player/track/last.ini" ] || fail "the race record belongs in the data folder"

# The title menu's choice: Left and Right go round the shipped tracks, then the
# player's own (Hill), from the track --track chose; Start races the choice.
# Each case: the --track given (- for none), the arrow keys pressed, the track raced.
menu_case() {
  local given=$1 keys=$2 raced=$3 t=300 key
  local args=()
  [ "$given" = - ] || args=(--track "$given")
  : >"$tmp/menu-input.txt"
  for key in $keys; do
    printf '%s down %s\n%s up %s\n' "$t" "$key" "$((t + 60))" "$key" >>"$tmp/menu-input.txt"
    t=$((t + 300))
  done
  printf '%s down Enter\n%s up Enter\n' "$t" "$((t + 100))" >>"$tmp/menu-input.txt"
  "$plinor" --headless --run-ms "$((t + 600))" --data "$data" "${args[@]}" --input "$tmp/menu-input.txt" \
    --state "$tmp/menu.json" 2>"$tmp/menu-err.txt"
  [ ! -s "$tmp/menu-err.txt" ] || fail "menu ($given, $keys): unexpected output: $(cat "$tmp/menu-err.txt")"
  grep -q "\"TrackName\": \"$raced\"" "$tmp/menu.json" \
    || fail "menu ($given, $keys): Start should race $raced: $(grep TrackName "$tmp/menu.json")"
  grep -q '"RaceActive": true' "$tmp/menu.json" || fail "menu ($given, $keys): no race began"
}
# The menu's list: the data folder's tracks in name order (every shipped one),
# then the player's own. Right from each goes to the next, the last round to the
# first; Left goes back.
mapfile -t shipped < <(cd "$data/Track" && ls -- *G.bmp | sed 's/G\.bmp$//' | LC_ALL=C sort)
[ ${#shipped[@]} -ge 2 ] || fail "the data folder holds too few tracks: ${shipped[*]}"
ring=("${shipped[@]}" Hill)
demo_at=-1
for i in "${!ring[@]}"; do [ "${ring[$i]}" != Demo ] || demo_at=$i; done
[ "$demo_at" -ge 0 ] || fail "the demo track is not in the menu's list: ${ring[*]}"
n=${#ring[@]}
menu_case - "Right" "${ring[$(((demo_at + 1) % n))]}"
menu_case - "Right Right" "${ring[$(((demo_at + 2) % n))]}"
menu_case - "Left" "${ring[$(((demo_at + n - 1) % n))]}"
for i in "${!ring[@]}"; do
  menu_case "${ring[$i]}" "Right" "${ring[$(((i + 1) % n))]}"
done

# A track that is nowhere: one message naming it and both folders, before any frame.
set +e
"$plinor" --headless --run-ms 500 --data "$data" --track Nowhere --frames "$tmp/none.txt" 2>"$tmp/nowhere.txt"
status=$?
set -e
[ "$status" -eq 2 ] || fail "a track that is nowhere must end with status 2, got $status"
grep -qF 'Keine Strecke Nowhere (Track\NowhereG.bmp) gefunden. Gesucht in:' "$tmp/nowhere.txt" \
  || fail "missing message, got: $(cat "$tmp/nowhere.txt")"
grep -qxF "$player" "$tmp/nowhere.txt" || fail "the message must name the player's folder: $(cat "$tmp/nowhere.txt")"
[ ! -s "$tmp/none.txt" ] || fail "no frame may be shown"

# A name that could leave the track folder is refused as a bad argument.
set +e
"$plinor" --headless --run-ms 500 --data "$data" --track ../Demo 2>"$tmp/bad.txt"
status=$?
set -e
[ "$status" -eq 2 ] || fail "a bad track name must exit with status 2, got $status"
grep -qF -- "--track expects a name of 1 to 32 letters, digits, '-' and '_', not '../Demo'" "$tmp/bad.txt" \
  || fail "the message must name the option: $(cat "$tmp/bad.txt")"
echo "a copy of the demo track raced from the player's folder; the menu's choice from --track; bad tracks refused"
