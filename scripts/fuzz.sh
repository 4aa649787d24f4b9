#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) into build-fuzz/ and runs each one for SECONDS
# (default 60), as many at once as there are cores, starting from its seeds in
# fuzz/corpus/<target>/. Prints per target the executions, the time, the
# findings (crash, leak, timeout, out-of-memory, sanitizer report or a failed
# check of the target) and the peak memory, and exits 1 if there was any.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]     e.g. scripts/fuzz.sh 600 bitmap inifile
#
# FUZZ_RUNS=N also stops a target after N executions; PLINOR_FUZZ_BUILD=DIR
# takes the targets of a build folder configured with -DPLINOR_FUZZ=ON. A target
# with a dictionary (fuzz/<target>.dict) is given it. What a target learns is
# kept in build-fuzz/corpus/<target>/ for the next run (FUZZ_SEEDS_ONLY=1:
# start from the seeds alone and keep nothing, as the short runs of the tests
# do). The input of a finding lands in build-fuzz/findings/<target>/ and the
# whole output in build-fuzz/logs/<target>.log; rerun one input with
# build-fuzz/fuzz/fuzz_<target> FILE.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/build-folder.sh"
seconds=${1:-60}
shift || true
if ! [[ $seconds =~ ^[0-9]+$ ]] || [ "$seconds" -eq 0 ]; then
  echo "usage: scripts/fuzz.sh [SECONDS] [TARGET...]" >&2
  exit 2
fi

bash "$root/scripts/setup.sh"
# PLINOR_FUZZ_BUILD: a build folder already configured with -DPLINOR_FUZZ=ON
# (scripts/test.sh passes its checked build) instead of build-fuzz/.
if [ -n "${PLINOR_FUZZ_BUILD:-}" ]; then
  build=$PLINOR_FUZZ_BUILD
else
  build=$root/build-fuzz
  fresh_if_copied "$root" "$build"
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLINOR_FUZZ=ON \
    -DCMAKE_CXX_COMPILER=clang++ >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target fuzzers

if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for source in "$root"/fuzz/*_fuzz.cpp; do
    name=$(basename "$source" _fuzz.cpp)
    targets+=("$name")
  done
fi

# Targets that go through files keep them in memory, cleared whatever happens.
scratch=$(mktemp -d -p /dev/shm plinor_fuzz.XXXXXX 2>/dev/null || mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export PLINOR_FUZZ_SCRATCH=$scratch
# Sanitizer reports name our source lines.
symbolizer=$(command -v llvm-symbolizer || ls /usr/lib/llvm-*/bin/llvm-symbolizer 2>/dev/null | head -n 1 || true)
[ -n "$symbolizer" ] && export ASAN_SYMBOLIZER_PATH=$symbolizer
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

printf '%-18s %14s %9s %11s %9s  %s\n' target executions seconds "execs/s" "peak MB" findings
# Every target is checked before any runs, so that a wrong name fails at once.
for t in "${targets[@]}"; do
  if [ ! -x "$build/fuzz/fuzz_$t" ] || [ ! -d "$root/fuzz/corpus/$t" ]; then
    echo "fuzz: no target '$t' (fuzz/${t}_fuzz.cpp with seeds in fuzz/corpus/$t/)" >&2
    exit 2
  fi
done

# Runs one target and writes its row of the table into $scratch/rows/<target>,
# and the number of its findings into $scratch/rows/<target>.found.
fuzz_one() {
  local t=$1
  local program=$build/fuzz/fuzz_$t
  local seeds=$root/fuzz/corpus/$t
  local corpus=$build/corpus/$t
  [ "${FUZZ_SEEDS_ONLY:-0}" = 1 ] && corpus=$scratch/corpus/$t
  local findings=$build/findings/$t
  local log=$build/logs/$t.log
  mkdir -p "$corpus" "$build/logs"
  rm -rf "$findings"
  mkdir -p "$findings"
  local flags=()
  [ -n "${FUZZ_RUNS:-}" ] && flags=(-runs="$FUZZ_RUNS")
  # A target's dictionary of its format's words, fuzz/<target>.dict; and the
  # inputs a target takes longer than the default 4 KB: a track description
  # of a thousand pieces.
  [ -f "$root/fuzz/$t.dict" ] && flags+=(-dict="$root/fuzz/$t.dict")
  case $t in
    track_layout) flags+=(-max_len=16384) ;;
  esac
  local start end status=0
  start=$(date +%s.%N)
  # Slow inputs (a few bytes of run-length picture can claim 4096 x 4096
  # pixels) are picked less often, so the time goes into many quick ones.
  "$program" -max_total_time="$seconds" "${flags[@]}" -print_final_stats=1 -timeout=20 -rss_limit_mb=2048 \
    -entropic_scale_per_exec_time=1 \
    -artifact_prefix="$findings/" "$corpus" "$seeds" >"$log" 2>&1 || status=$?
  end=$(date +%s.%N)

  local elapsed executions peak rate kinds found
  elapsed=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f", b - a }')
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  peak=$(sed -n 's/^stat::peak_rss_mb: *//p' "$log" | tail -n 1)
  rate=$(awk -v n="${executions:-0}" -v s="$elapsed" 'BEGIN { printf "%.0f", (s > 0 ? n / s : 0) }')
  kinds=$(grep -oE 'ERROR: AddressSanitizer: [a-z-]+|ERROR: LeakSanitizer|runtime error|ERROR: libFuzzer: [a-z -]+|fuzz check failed' "$log" |
    sed 's/ *$//' | sort -u | paste -sd ',' - || true)
  found=$(find "$findings" -type f | wc -l)
  if [ "$status" -ne 0 ] && [ "$found" -eq 0 ]; then
    found=1  # ended badly without leaving an input: count it all the same
  fi
  [ "$found" -gt 0 ] && [ -z "$kinds" ] && kinds="exit status $status"
  printf '%-18s %14s %9s %11s %9s  %s\n' "$t" "${executions:-?}" "$elapsed" "$rate" "${peak:-?}" \
    "$found${kinds:+ ($kinds)}" >"$scratch/rows/$t"
  if [ "$found" -gt 0 ]; then
    echo "fuzz: $t: see $log and $findings/" >"$scratch/rows/$t.note"
  fi
  echo "$found" >"$scratch/rows/$t.found"
}

# Each target runs on one core: as many at once as there are cores, the rows
# printed in the targets' order when all have ended.
mkdir -p "$scratch/rows"
running=0
for t in "${targets[@]}"; do
  fuzz_one "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$(nproc)" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait
total_findings=0
for t in "${targets[@]}"; do
  if [ ! -f "$scratch/rows/$t.found" ]; then
    echo "fuzz: $t: the run itself failed" >&2
    total_findings=$((total_findings + 1))
    continue
  fi
  cat "$scratch/rows/$t"
  [ -f "$scratch/rows/$t.note" ] && cat "$scratch/rows/$t.note" >&2
  total_findings=$((total_findings + $(cat "$scratch/rows/$t.found")))
done

if [ "$total_findings" -gt 0 ]; then
  echo "fuzz: $total_findings finding(s)" >&2
  exit 1
fi
