#!/usr/bin/env bash
# Takes the README's pictures of the real game: headless runs on the generated
# data with the keys of the golden replays (tests/golden/), a frame each at a
# moment that shows the game well.
#   docs/title.png      the title menu over the lake, Start highlighted
#   docs/race.png       the race with its head-up display, in the air over the river
#   docs/explosion.png  the explosion after the walls have burnt the last energy
#   docs/ghost.png      the rival's ghost just ahead, caught up on the straight
#   docs/options.png    the options page over the title menu, the modern style chosen
# and the generator's half-size previews of the shipped tracks (tracks/*.track):
#   docs/track-preview.png  the demo track from above, with the autopilot's line
#   docs/NAME-preview.png   each other shipped track from above (mesa-preview.png, ...)
#
#   scripts/screenshots.sh [BUILD]    (BUILD: a configured build folder, default build/)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
[ -f "$build/CMakeCache.txt" ] || { echo "no build in $build: run scripts/build.sh first" >&2; exit 2; }
if ! built=$(cmake --build "$build" -j "$(nproc)" --target plinor plinor_data 2>&1); then
  echo "$built" >&2
  exit 1
fi
golden=$root/tests/golden
docs=$root/docs

# shot RUN MS PICTURE: the frame shown at MS ms in the golden run RUN.
shot() {
  local run=$1 ms=$2 picture=$3
  local errors
  errors=$("$build/plinor" --headless --run-ms "$ms" --data "$build/data" --input "$golden/$run/input.txt" \
    --shot "$ms:$docs/$picture" 2>&1 >/dev/null)
  if [ -n "$errors" ] || [ ! -s "$docs/$picture" ]; then
    echo "docs/$picture not taken: $errors" >&2
    exit 1
  fi
  echo "docs/$picture: $run at $ms ms"
}

shot title_menu 500 title.png   # before the first key; the camera glides towards the lake
shot half_lap 10050 race.png    # the top of the jump, the shadow on the water below
shot wall_crash 7450 explosion.png  # the third picture of the explosion, the energy bar empty
shot rival_ghost 9000 ghost.png  # the rival's ghost a few cars ahead, half over the road
# The options page: Down to Options, Enter, Right on the style (modern), in a
# run that keeps no options file.
keys=$(mktemp)
trap 'rm -f "$keys"' EXIT
printf '%s\n' "300 down Down" "330 up Down" "500 down Return" "530 up Return" "800 down Right" "830 up Right" >"$keys"
if ! errors=$("$build/plinor" --headless --run-ms 1200 --data "$build/data" --input "$keys" \
  --shot "1200:$docs/options.png" 2>&1 >/dev/null) || [ -n "$errors" ] || [ ! -s "$docs/options.png" ]; then
  echo "docs/options.png not taken: $errors" >&2
  exit 1
fi
echo "docs/options.png: the options page at 1200 ms"
for description in "$root"/tracks/*.track; do
  track=$(basename "$description" .track)
  picture=$track-preview.png
  [ "$track" != demo ] || picture=track-preview.png
  cp "$build/data/preview/$track-track-small.png" "$docs/$picture"
  echo "docs/$picture: the generator's preview of $track.track"
done
