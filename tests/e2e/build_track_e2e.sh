#!/usr/bin/env bash
# A track author's round: the example description of docs/tracks.md, built with
# plinor_track into a copy of the data folder, gives the same bytes twice, is
# raced with --track, and goes into the player's folder when the data folder
# may not be written; a mistake, an unraceable track and a name the track may
# not take end with status 2 and the file's line; a rebuild that fails (the
# disk fills) leaves the old track byte for byte and no temporary file; the
# game refuses the mix a killed build leaves, and the next build removes its
# hidden files; the scripts configure a copied tree's build folder afresh.
set -euo pipefail
plinor=$1
build=$2
source "$(dirname "$0")/lib.sh"
root=$(cd "$(dirname "$0")/../.." && pwd)
tool=$build/plinor_track
tmp=$(mktemp -d "${TMPDIR:-/tmp}/plinor-e2e.XXXXXX")
trap 'chmod -R u+w "$tmp" 2>/dev/null; rm -rf "$tmp"' EXIT
chmod 755 "$tmp"
[ -x "$tool" ] || fail "no track builder at $tool"

# The example as the track author's page shows it: the text block under "## An example".
awk '/^## An example$/ {on = 1; next}
     on && /^```text$/ {inside = 1; next}
     inside && /^```$/ {exit}
     inside {print}' "$root/docs/tracks.md" >"$tmp/box.track"
grep -q '^name *Box' "$tmp/box.track" || fail "the page's example was not found: $(cat "$tmp/box.track")"

export XDG_DATA_HOME=$tmp/xdg
for copy in a b; do
  cp -r "$build/data" "$tmp/data-$copy"
  "$tool" "$tmp/box.track" --data "$tmp/data-$copy" >"$tmp/build-$copy.txt" 2>&1 \
    || fail "the page's example did not build: $(cat "$tmp/build-$copy.txt")"
done
grep -q 'race it: plinor --track Box' "$tmp/build-a.txt" || fail "the builder should say how to race: $(cat "$tmp/build-a.txt")"
grep -qxF "  $tmp/data-a/Track/BoxG.bmp" "$tmp/build-a.txt" || fail "the builder should list the paths it wrote: $(cat "$tmp/build-a.txt")"
! grep -q 'GAME OVER' "$tmp/build-a.txt" || fail "the autopilot's race should keep the game's boxes off the output"
grep -qE '^  line 16   jump +pad 1000\.\.1020, river 1020\.\.1120, landing 1120\.\.1260$' "$tmp/build-a.txt" \
  || fail "the builder should say where the jump lies along the lap: $(cat "$tmp/build-a.txt")"
for file in Track/BoxG.bmp Track/BoxH.bmp Track/Boxz.bmp track/box.ini preview/box-track.png; do
  [ -s "$tmp/data-a/$file" ] || fail "$file was not written"
  cmp -s "$tmp/data-a/$file" "$tmp/data-b/$file" || fail "$file differs between two builds of one description"
done
grep -q '^Lapanz=3$' "$tmp/data-a/track/box.ini" || fail "the laps: $(cat "$tmp/data-a/track/box.ini")"
grep -q '^L4C0=[1-9]' "$tmp/data-a/track/box.ini" || fail "the rival's finish time is missing"

# Raced with --track: Start races Box.
printf '100 down Enter\n200 up Enter\n300 down Up\n' >"$tmp/input.txt"
"$plinor" --headless --run-ms 6000 --data "$tmp/data-a" --track Box --input "$tmp/input.txt" \
  --state "$tmp/box.json" 2>"$tmp/race-err.txt" || fail "the race on Box: $(cat "$tmp/race-err.txt")"
grep -q '"TrackName": "Box"' "$tmp/box.json" || fail "the race's track: $(grep TrackName "$tmp/box.json")"
grep -q '"RaceActive": true' "$tmp/box.json" || fail "the race on Box should be running"

# Mistakes: the file's name and line, status 2, nothing written.
expect_refusal() {  # NAME LINE-TO-ADD EXPECTED-MESSAGE
  { cat "$tmp/box.track"; echo "$2"; } >"$tmp/$1.track"
  set +e
  "$tool" "$tmp/$1.track" --data "$tmp/data-a" >"$tmp/$1-out.txt" 2>"$tmp/$1-err.txt"
  local status=$?
  set -e
  [ "$status" -eq 2 ] || fail "$1: status 2 expected, got $status: $(cat "$tmp/$1-err.txt")"
  grep -qF -- "$3" "$tmp/$1-err.txt" || fail "$1: expected '$3', got: $(cat "$tmp/$1-err.txt")"
}
lines=$(($(wc -l <"$tmp/box.track") + 1))
expect_refusal typo "strait 100" "$tmp/typo.track:$lines: unknown word 'strait'"
expect_refusal thin "walls 8" "$tmp/thin.track:$lines: walls of 8 cells are too thin"
grep -q '^Box along the lap, in cells from the finish line (a lap is 2028):$' "$tmp/thin-err.txt" \
  || fail "a track laid out but refused should say where everything lies: $(cat "$tmp/thin-err.txt")"
# Names the track may not take: a shipped track's in any letter case, the race record's.
nameline=$(grep -n '^name' "$tmp/box.track" | cut -d: -f1)
for name in Demo DEMO last; do
  sed "s/^name .*/name $name/" "$tmp/box.track" >"$tmp/name-$name.track"
  set +e
  "$tool" "$tmp/name-$name.track" --data "$tmp/data-a" >"$tmp/name-$name-out.txt" 2>"$tmp/name-$name-err.txt"
  status=$?
  set -e
  [ "$status" -eq 2 ] || fail "name $name: status 2 expected, got $status: $(cat "$tmp/name-$name-err.txt")"
  grep -qF "$tmp/name-$name.track:$nameline: the name $name " "$tmp/name-$name-err.txt" \
    || fail "name $name: the clash should be named: $(cat "$tmp/name-$name-err.txt")"
done
cmp -s "$build/data/track/demo.ini" "$tmp/data-a/track/demo.ini" || fail "the demo's settings were changed"
[ -z "$(find "$tmp/data-a" -iname 'DEMOG.bmp' ! -name DemoG.bmp)" ] || fail "a second demo track was written"

# A rebuild that fails while it writes (the disk fills: no file may grow past
# 600 KiB) ends with status 1 and leaves the old track whole, with no temporary file.
{ cat "$tmp/box.track"; echo "seed 7"; } >"$tmp/reseeded.track"
set +e
(trap '' XFSZ; ulimit -f 600; exec "$tool" "$tmp/reseeded.track" --data "$tmp/data-a") >"$tmp/full.txt" 2>&1
status=$?
set -e
[ "$status" -eq 1 ] || fail "a full disk: status 1 expected, got $status: $(cat "$tmp/full.txt")"
grep -q 'BoxG.bmp cannot be written' "$tmp/full.txt" || fail "a full disk: $(cat "$tmp/full.txt")"
for file in Track/BoxG.bmp Track/BoxH.bmp Track/Boxz.bmp track/box.ini preview/box-track.png; do
  cmp -s "$tmp/data-a/$file" "$tmp/data-b/$file" || fail "$file was changed by a build that failed"
done
left=$(find "$tmp/data-a/Track" "$tmp/data-a/track" "$tmp/data-a/preview" \( -name '.*' -o -name '_staging-*' \))
[ -z "$left" ] || fail "temporary files were left: $left"

# A build killed while it put its files in place: the new ghost and colour map
# (the first files it places) beside the old rest. The game refuses the race
# and says which file does not belong; the next build removes the hidden files
# a killed build left (its process is gone: a number above the system's highest).
cp -r "$tmp/data-a" "$tmp/data-c"
gone=$(($(cat /proc/sys/kernel/pid_max) + 1))
for left in "Track/_staging-$gone-0G.bmp" "Track/_staging-$gone-0G.bmp.old" "track/_staging-$gone-0.ini" "preview/_staging-$gone-0-track.png"; do
  echo "left by a killed build" >"$tmp/data-c/$left"
done
"$tool" "$tmp/reseeded.track" --data "$tmp/data-c" >"$tmp/reseeded.txt" 2>&1 || fail "the reseeded box: $(cat "$tmp/reseeded.txt")"
left=$(find "$tmp/data-c/Track" "$tmp/data-c/track" "$tmp/data-c/preview" \( -name '.*' -o -name '_staging-*' \))
[ -z "$left" ] || fail "a killed build's files were left: $left"
cp -r "$tmp/data-a" "$tmp/data-mixed"
cp "$tmp/data-c/track/box.ghost" "$tmp/data-c/Track/BoxG.bmp" -t "$tmp/data-mixed/Track/"
mv "$tmp/data-mixed/Track/box.ghost" "$tmp/data-mixed/track/box.ghost"
"$plinor" --headless --run-ms 3000 --data "$tmp/data-mixed" --track Box --input "$tmp/input.txt" \
  --state "$tmp/mixed.json" 2>"$tmp/mixed-err.txt" || fail "the game on a mixed track: $(cat "$tmp/mixed-err.txt")"
grep -q '"RaceActive": false' "$tmp/mixed.json" || fail "a track of two builds was raced"
grep -qF 'Die Dateien der Strecke Box gehören nicht zu einem Bau: Track\BoxG.bmp ist eine andere Datei' "$tmp/mixed-err.txt" \
  || fail "the mixed track's message: $(cat "$tmp/mixed-err.txt")"

set +e
"$tool" "$tmp/missing.track" --data "$tmp/data-a" 2>"$tmp/missing-err.txt"
status=$?
set -e
[ "$status" -eq 2 ] || fail "a missing description: status 2 expected, got $status"
grep -qF "$tmp/missing.track: cannot be read" "$tmp/missing-err.txt" || fail "missing: $(cat "$tmp/missing-err.txt")"

# A data folder the player may not write (an installed game): the track goes
# into the player's folder, where the game finds it. Root may write anywhere,
# so as root the builder runs as nobody.
cp -r "$build/data" "$tmp/installed"
chmod -R a-w "$tmp/installed"
mkdir -p "$XDG_DATA_HOME"
# The builder runs from the test's own folder: the player may not reach the build's.
cp "$tool" "$tmp/plinor_track"
as_player=()
if [ "$(id -u)" -eq 0 ]; then
  command -v setpriv >/dev/null || fail "setpriv is needed to run the builder as another user"
  chown -R 65534:65534 "$XDG_DATA_HOME"
  as_player=(setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$tmp" XDG_DATA_HOME="$XDG_DATA_HOME")
fi
# An installed game that holds a Box of its own: the game would race that one,
# so the builder refuses the name rather than write a Box the game never shows.
cp -r "$tmp/data-a" "$tmp/installed-box"
chmod -R a-w "$tmp/installed-box"
set +e
"${as_player[@]}" "$tmp/plinor_track" "$tmp/box.track" --data "$tmp/installed-box" --no-preview >"$tmp/shadowed.txt" 2>&1
status=$?
set -e
[ "$status" -eq 2 ] || fail "a name the installed data holds: status 2 expected, got $status: $(cat "$tmp/shadowed.txt")"
grep -qF "the data folder $tmp/installed-box holds a track Box" "$tmp/shadowed.txt" || fail "the clash: $(cat "$tmp/shadowed.txt")"
[ ! -e "$XDG_DATA_HOME/plinor/Track/BoxG.bmp" ] || fail "a refused track was written into the player's folder"
"${as_player[@]}" "$tmp/plinor_track" "$tmp/box.track" --data "$tmp/installed" --no-preview >"$tmp/player.txt" 2>&1 \
  || fail "building into the player's folder: $(cat "$tmp/player.txt")"
[ -s "$XDG_DATA_HOME/plinor/Track/BoxG.bmp" ] || fail "the track should be in the player's folder: $(cat "$tmp/player.txt")"
[ ! -e "$tmp/installed/Track/BoxG.bmp" ] || fail "nothing may be written into the installed data"
"$plinor" --headless --run-ms 3000 --data "$tmp/installed" --track Box --input "$tmp/input.txt" \
  --state "$tmp/player.json" 2>"$tmp/player-err.txt" || fail "racing from the player's folder: $(cat "$tmp/player-err.txt")"
grep -q '"RaceActive": true' "$tmp/player.json" || fail "the race on Box from the player's folder should be running"
# A tree copied with its build folder: CMake refuses the copied cache, so the
# scripts configure a build folder of the copy afresh, and leave one that is
# not the copy's own (a link to the first tree's) as it is, saying what to do.
# A small project stands in for the game's, whose build takes minutes.
mkdir -p "$tmp/first/scripts"
cp "$root/scripts/build-folder.sh" "$tmp/first/scripts/"
printf 'cmake_minimum_required(VERSION 3.16)\nproject(copied NONE)\n' >"$tmp/first/CMakeLists.txt"
cmake -S "$tmp/first" -B "$tmp/first/build" >/dev/null || fail "the small project did not configure"
cp -r "$tmp/first" "$tmp/copy"
! cmake -S "$tmp/copy" -B "$tmp/copy/build" >/dev/null 2>&1 || fail "CMake should refuse a copied cache"
(source "$tmp/copy/scripts/build-folder.sh" && fresh_if_copied "$tmp/copy" "$tmp/copy/build") 2>"$tmp/copy.txt" \
  || fail "a copied build folder: $(cat "$tmp/copy.txt")"
grep -qF "$tmp/copy/build was configured for $tmp/first (this tree is a copy)" "$tmp/copy.txt" \
  || fail "a copied build folder should be named: $(cat "$tmp/copy.txt")"
cmake -S "$tmp/copy" -B "$tmp/copy/build" >/dev/null || fail "the copy's build folder should configure afresh"
grep -qxF "CMAKE_HOME_DIRECTORY:INTERNAL=$tmp/first" "$tmp/first/build/CMakeCache.txt" || fail "the first tree's cache was changed"
(source "$tmp/copy/scripts/build-folder.sh" && fresh_if_copied "$tmp/copy" "$tmp/copy/build") 2>"$tmp/again.txt" \
  || fail "the copy's own build folder: $(cat "$tmp/again.txt")"
[ ! -s "$tmp/again.txt" ] || fail "a build folder of this tree needs no word: $(cat "$tmp/again.txt")"
mkdir "$tmp/linked" && cp -r "$tmp/first/scripts" "$tmp/first/CMakeLists.txt" "$tmp/linked/"
ln -s "$tmp/first/build" "$tmp/linked/build"
! (source "$tmp/linked/scripts/build-folder.sh" && fresh_if_copied "$tmp/linked" "$tmp/linked/build") 2>"$tmp/linked.txt" \
  || fail "another tree's build folder should be left alone"
grep -qF "holds the build of $tmp/first, not of $tmp/linked" "$tmp/linked.txt" || fail "the link: $(cat "$tmp/linked.txt")"
[ -f "$tmp/first/build/CMakeCache.txt" ] || fail "another tree's cache was removed"
# Every script that configures a build folder looks at it first.
for script in "$root"/scripts/*.sh; do
  configures=$(grep -c 'cmake -S' "$script" || true)
  looks=$(grep -c '^ *fresh_if_copied ' "$script" || true)
  [ "$configures" -eq "$looks" ] || fail "$(basename "$script") configures $configures build folders and looks at $looks"
done

echo "the page's example track built twice alike, raced, refused when broken or badly named, kept whole by a failed rebuild, refused when mixed by a killed one, built into the player's folder, and a copied tree configures afresh"
