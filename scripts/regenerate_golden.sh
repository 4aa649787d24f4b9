#!/usr/bin/env bash
# Writes the stored results of the golden replays (tests/golden/<run>/frames.txt,
# state.json and stderr.txt) again from the current build, after a change that
# is meant to change them; the diff of those files then shows what it changed.
# The keys stay as they are. With --record-autopilot the autopilot first races
# the demo track again and its keys become autopilot_race/input.txt (and its
# run length run-ms.txt), for when the track or the driving changed.
# At the end every run's checks are tried: a run that no longer shows what it
# was recorded for is named, and the script ends with status 1.
#
#   scripts/regenerate_golden.sh [--record-autopilot] [BUILD]    (BUILD: default build/)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
record=false
build=$root/build
for arg in "$@"; do
  case $arg in
    --record-autopilot) record=true ;;
    -*) echo "usage: $0 [--record-autopilot] [BUILD]" >&2; exit 2 ;;
    *) build=$(cd "$arg" && pwd) ;;
  esac
done
source "$root/tests/golden/replay.sh"
[ -f "$build/CMakeCache.txt" ] || { echo "no build in $build: run scripts/build.sh first" >&2; exit 2; }
if ! built=$(cmake --build "$build" -j "$(nproc)" 2>&1); then
  echo "$built" >&2
  exit 1
fi
plinor=$build/plinor
data=$build/data
scratch=$(mktemp -d "${TMPDIR:-/tmp}/plinor-golden.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

if $record; then
  # The replay goes on for two seconds after the autopilot's end: the title menu is back.
  race=$golden_root/autopilot_race
  mkdir -p "$race"
  if ! "$build/plinor_autopilot" --rival --data "$data" --record "$race/input.txt" >"$scratch/autopilot.txt" 2>&1; then
    cat "$scratch/autopilot.txt" >&2
    exit 1
  fi
  end=$(sed -n 's/^# It ended its run at \([0-9]*\) ms.*/\1/p' "$race/input.txt")
  [ -n "$end" ] || { echo "the autopilot's keys do not say when its run ended" >&2; exit 1; }
  echo $((end + 2000)) >"$race/run-ms.txt"
fi

status=0
mapfile -t cases < <(golden_cases)
for case in "${cases[@]}"; do
  name=$(basename "$case")
  golden_run "$plinor" "$data" "$case" "$case" || { echo "$name: the replay failed" >&2; status=1; continue; }
  failed=$(golden_failed_checks "$plinor" "$data" "$case" "$scratch")
  if [ -n "$failed" ]; then
    echo "$name no longer shows what it was recorded for:" >&2
    echo "$failed" | sed 's/^/  /' >&2
    status=1
  fi
  echo "$name: $(wc -l <"$case/frames.txt") frames written"
done
exit $status
