#!/usr/bin/env bash
# plinor_autopilot on the generated demo track: with --rival it drives as the
# simple line follower whose race the rival's times and the golden race's keys
# come from, and records those keys byte for byte; by default it drives as the
# author, finishes sooner with no wall touched, and says its time as the
# track's author time; the simple driver's speed cap is refused without --rival.
set -euo pipefail
plinor=$1
build=$2
source "$(dirname "$0")/lib.sh"
root=$(cd "$(dirname "$0")/../.." && pwd)
tool=$build/plinor_autopilot
tmp=$(mktemp -d "${TMPDIR:-/tmp}/plinor-e2e.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
[ -x "$tool" ] || fail "no autopilot at $tool"
[ -x "$plinor" ] || fail "no game at $plinor"
cp -r "$build/data" "$tmp/data"

"$tool" --rival --data "$tmp/data" --record "$tmp/rival.txt" >"$tmp/rival-out.txt" 2>"$tmp/rival-err.txt" ||
  fail "the rival's race failed: $(cat "$tmp/rival-err.txt")"
cmp -s "$tmp/rival.txt" "$root/tests/golden/autopilot_race/input.txt" ||
  fail "the rival's keys are not the golden race's: $(diff "$tmp/rival.txt" "$root/tests/golden/autopilot_race/input.txt" | head -5)"
rival=$(sed -n 's/^finished in \([0-9.]*\); the rival.*/\1/p' "$tmp/rival-out.txt")
[ "$rival" = "01.04.10" ] || fail "the simple driver finished in '$rival', not in 01.04.10 as the rival's times have it"

"$tool" --data "$tmp/data" --record "$tmp/author.txt" >"$tmp/author-out.txt" 2>"$tmp/author-err.txt" ||
  fail "the author's race failed: $(cat "$tmp/author-err.txt")"
author=$(sed -n "s/^finished in \([0-9.]*\), the track's author time$/\1/p" "$tmp/author-out.txt")
[ -n "$author" ] || fail "the author's race says no time: $(cat "$tmp/author-out.txt")"
[[ "$author" < "$rival" ]] || fail "the author ($author) was not faster than the simple driver ($rival)"
grep -q "wall contacts 0, jumps 4," "$tmp/author-out.txt" || fail "the author touched a wall or missed a jump: $(head -1 "$tmp/author-out.txt")"

# The author's keys replay in the game to the same finish.
end=$(sed -n 's/^# It ended its run at \([0-9]*\) ms.*/\1/p' "$tmp/author.txt")
[ -n "$end" ] || fail "the author's keys do not say when its run ended"
"$plinor" --headless --data "$tmp/data" --input "$tmp/author.txt" --run-ms $((end + 2000)) --state "$tmp/state.json" \
  2>"$tmp/replay-err.txt" || fail "the replay of the author's keys failed: $(cat "$tmp/replay-err.txt")"
# The stamp of the finish line that ends the race: the fifth row of the checkpoint times, the rest unreached.
stamp=$((10#${author//./}))
grep -q "\"CpTimes\": .*\[$stamp, 0, 0, 0, 0, 0, 0, 0\]" "$tmp/state.json" ||
  fail "the replay did not finish at $author: $(grep CpTimes "$tmp/state.json")"

status=0
"$tool" --data "$tmp/data" --speed-cap 100 >/dev/null 2>"$tmp/cap-err.txt" || status=$?
[ "$status" -eq 2 ] || fail "--speed-cap without --rival ended with status $status, not 2"
grep -q -- "--rival \[--speed-cap N\]" "$tmp/cap-err.txt" || fail "the usage does not say so: $(cat "$tmp/cap-err.txt")"
echo "the rival's race is the golden one, the author's ($author against $rival) replays to its finish, and the cap needs --rival"
