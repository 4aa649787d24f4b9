#!/usr/bin/env bash
# The golden replays of tests/golden/: every stored run of the game comes out
# again frame for frame, with the same final state and messages, and still shows
# what it was recorded to show. On a difference the first frame that differs is
# named and pictured, and the run's own results stay in BUILD/golden-actual/ to
# compare; scripts/regenerate_golden.sh takes over a deliberate change.
set -euo pipefail
plinor=$1
build=$2
here=$(dirname "$0")
source "$here/lib.sh"
source "$here/../golden/replay.sh"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/plinor-golden.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
data=$build/data
[ -f "$data/gfx/Player.bmp" ] || fail "generated data missing in $data"
actual=$build/golden-actual
rm -rf "$actual"

# Tells what differs between a run's stored frames and the ones it showed now,
# with a picture of the first frame that differs; nothing when they agree.
describe_frames() {
  local case=$1 out=$2
  local found n want got differ expected shown ms options
  found=$(golden_first_difference "$case/frames.txt" "$out/frames.txt")
  [ -n "$found" ] || return 0
  IFS='|' read -r n want got differ expected shown <<<"$found"
  echo "  frame $n is the first that differs: stored '${want:-(none)}', shown now '${got:-(none)}'"
  echo "  $differ of the frames differ; $expected stored, $shown shown now"
  ms=${got%% *}
  [ -n "$ms" ] || ms=${want%% *}
  mapfile -t options < <(golden_options "$case")
  if "$plinor" --headless "${options[@]}" --run-ms "$ms" --data "$data" --input "$case/input.txt" \
      --shot "$ms:$out/frame-at-$ms.png" 2>/dev/null; then
    echo "  the frame at $ms ms as it looks now: $out/frame-at-$ms.png"
  fi
}

mapfile -t cases < <(golden_cases)
[ ${#cases[@]} -ge 4 ] || fail "the golden runs are missing in tests/golden: ${cases[*]}"
failed=()
for case in "${cases[@]}"; do
  name=$(basename "$case")
  for stored in frames.txt state.json stderr.txt run-ms.txt; do
    [ -f "$case/$stored" ] || fail "$name: $stored is missing (scripts/regenerate_golden.sh writes it)"
  done
  [ -s "$case/frames.txt" ] || fail "$name: no frames stored"
  out=$actual/$name
  mkdir -p "$out"
  golden_run "$plinor" "$data" "$case" "$out" || fail "$name: the replay failed: $(cat "$out/stderr.txt")"
  report=$(
    describe_frames "$case" "$out"
    cmp -s "$case/state.json" "$out/state.json" ||
      { echo "  the final state differs:"; diff -u "$case/state.json" "$out/state.json" | sed 's/^/    /'; }
    cmp -s "$case/stderr.txt" "$out/stderr.txt" ||
      { echo "  standard error differs:"; diff -u "$case/stderr.txt" "$out/stderr.txt" | sed 's/^/    /'; }
    golden_failed_checks "$plinor" "$data" "$case" "$tmp" | sed 's/^/  check: /'
  )
  if [ -n "$report" ]; then
    echo "golden run $name differs (its results now: $out):" >&2
    echo "$report" >&2
    failed+=("$name")
  else
    rm -rf "$out"
    echo "golden run $name: $(wc -l <"$case/frames.txt") frames and the state as stored"
  fi
done

# The report itself: in a run whose first key comes 50 ms late the first frame
# that differs is the one of 1050 ms: the menu moves the highlight after the
# frame of 1000 ms, so the frame of 1050 ms is the first to show it.
menu=$golden_root/title_menu
mkdir -p "$tmp/late/case" "$tmp/late/out"
cp "$menu/run-ms.txt" "$tmp/late/case/"
sed 's/^1000 down Down$/1050 down Down/' "$menu/input.txt" >"$tmp/late/case/input.txt"
! cmp -s "$menu/input.txt" "$tmp/late/case/input.txt" || fail "the title menu's first key is no longer at 1000 ms"
golden_run "$plinor" "$data" "$tmp/late/case" "$tmp/late/out"
found=$(golden_first_difference "$menu/frames.txt" "$tmp/late/out/frames.txt")
frame=$(grep -m1 -n '^1050 ' "$menu/frames.txt" | cut -d: -f1)
[ "${found%%|*}" = "$frame" ] || fail "a key 50 ms late should differ first in frame $frame (1050 ms): $found"
[ -z "$(golden_first_difference "$menu/frames.txt" "$menu/frames.txt")" ] || fail "equal frame lists reported as different"

# The rival's ghost only shows: half a lap with it ends in half_lap's very
# state, while most of its frames show the ghost.
ghost=$golden_root/rival_ghost
cmp -s "$ghost/state.json" "$golden_root/half_lap/state.json" || fail "the rival's ghost changed the race's state"
shown=$(paste -d' ' <(cut -d' ' -f2 "$ghost/frames.txt") <(cut -d' ' -f2 "$golden_root/half_lap/frames.txt") |
  awk '$1 != $2' | wc -l)
[ "$shown" -ge 100 ] || fail "the rival's ghost shows in only $shown frames of half a lap"

# Smooth motion only draws: half a lap with it ends in half_lap's very state,
# with three frames to each of half_lap's steps in the race.
smooth=$golden_root/smooth_half_lap
cmp -s "$smooth/state.json" "$golden_root/half_lap/state.json" || fail "smooth motion changed the race's state"
[ "$(awk '$1 > 2000' "$smooth/frames.txt" | wc -l)" -ge $((3 * $(awk '$1 > 2000' "$golden_root/half_lap/frames.txt" | wc -l))) ] ||
  fail "the smooth half lap has not three frames to each step"

[ ${#failed[@]} -eq 0 ] || fail "golden runs differ: ${failed[*]}; if the change is meant, scripts/regenerate_golden.sh"
echo "golden runs: ok"
