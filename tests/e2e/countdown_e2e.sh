#!/usr/bin/env bash
# --countdown on the real program, headless: the race begins at "GO" exactly as
# a race begins without it, so a run with the countdown and the same keys three
# seconds later ends in the same state byte for byte, clocks included; Up held
# through the count acts from "GO" as Up pressed at once after a plain start.
set -euo pipefail
plinor=$1
build=$2
source "$(dirname "$0")/lib.sh"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/plinor-e2e.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
data=$build/data

run() {
  local name=$1 ms=$2 flags=$3
  shift 3
  printf '%s\n' "$@" >"$tmp/$name.txt"
  # shellcheck disable=SC2086
  "$plinor" --headless $flags --run-ms "$ms" --data "$data" --input "$tmp/$name.txt" --state "$tmp/$name.json" \
    2>"$tmp/$name-err.txt" || fail "$name: $(cat "$tmp/$name-err.txt")"
}

# Start at 100; throttle, steering, Enter's energy and Space's walls in the race.
run plain 9000 '' '100 down Enter' '120 up Enter' '300 down Up' '2500 down Left' '2900 up Left' '4000 up Up' \
  '5000 down Enter' '5010 up Enter' '6000 down Space' '6020 up Space' '6500 down Down' '7000 up Down'
run counted 12000 --countdown '100 down Enter' '120 up Enter' '3300 down Up' '5500 down Left' '5900 up Left' \
  '7000 up Up' '8000 down Enter' '8010 up Enter' '9000 down Space' '9020 up Space' '9500 down Down' '10000 up Down'
cmp "$tmp/plain.json" "$tmp/counted.json" || fail "the counted race is not the plain one three seconds later: $(diff "$tmp/plain.json" "$tmp/counted.json" | head)"
grep -q '"RaceActive": true' "$tmp/plain.json" || fail "the race should still run"

# Up held from the middle of the count: as Up pressed right after a plain start.
run plainUp 5000 '' '100 down Enter' '120 up Enter' '130 down Up' '3000 up Up'
run heldUp 8000 --countdown '100 down Enter' '120 up Enter' '1000 down Up' '6000 up Up'
cmp "$tmp/plainUp.json" "$tmp/heldUp.json" || fail "Up held through the count: $(diff "$tmp/plainUp.json" "$tmp/heldUp.json" | head)"

# Without the keys shifted the countdown's race is three seconds behind.
run early 9000 --countdown '100 down Enter' '120 up Enter' '300 down Up' '4000 up Up'
run lateUp 9000 '' '100 down Enter' '120 up Enter' '300 down Up' '4000 up Up'
! cmp -s "$tmp/early.json" "$tmp/lateUp.json" || fail "the countdown should hold the race for three seconds"
echo "countdown e2e: ok"
