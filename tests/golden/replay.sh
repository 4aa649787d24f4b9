# The golden replays: recorded headless runs of the game whose every frame and
# final state are kept here and must come out again byte for byte. Sourced (not
# run) by tests/e2e/golden_e2e.sh and scripts/regenerate_golden.sh.
#
# Each folder here is one run:
#   input.txt    the keys (plinor --input); its comment lines say what the run shows
#   run-ms.txt   how long the run lasts, in ms of game time
#   options.txt  (where there is one) the program's options for the run besides
#                its keys, on one line: an extra the run shows (--smooth)
#   checks.txt   lines "<ms> <text>": the state at that moment ("end": at the end
#                of the run) has a line containing the text. Written by hand, they
#                make sure the run still shows what it was recorded for (a boost,
#                the jump, the crash) when the stored results are written again.
# and the stored results, written by scripts/regenerate_golden.sh:
#   frames.txt   plinor --frames: every frame shown, its time and checksum
#   state.json   plinor --state: every game-state variable at the end
#   stderr.txt   what the run wrote on standard error (the message boxes)
#
# Every run uses only the data folder the build generates, which is the same
# byte for byte from build to build.

golden_root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# The run folders, one a line, in name order.
golden_cases() {
  local dir
  for dir in "$golden_root"/*/; do
    [ -f "$dir/input.txt" ] && echo "${dir%/}"
  done
}

# golden_options CASE: the run's own options, one a line (none without options.txt).
golden_options() {
  [ -f "$1/options.txt" ] || return 0
  tr -s ' \t' '\n\n' <"$1/options.txt" | sed '/^$/d'
}

# golden_run PLINOR DATA CASE OUT [RUN_MS]: replays a run and writes frames.txt,
# state.json and stderr.txt into OUT; with RUN_MS it stops there instead.
golden_run() {
  local plinor=$1 data=$2 case=$3 out=$4
  local ms=${5:-$(cat "$case/run-ms.txt")}
  local options
  mapfile -t options < <(golden_options "$case")
  "$plinor" --headless "${options[@]}" --run-ms "$ms" --data "$data" --input "$case/input.txt" \
    --frames "$out/frames.txt" --state "$out/state.json" 2>"$out/stderr.txt"
}

# golden_failed_checks PLINOR DATA CASE SCRATCH: prints every check of the run
# whose text the state at its moment lacks, one a line, and nothing when all hold.
golden_failed_checks() {
  local plinor=$1 data=$2 case=$3 scratch=$4
  local ms text line ran=
  [ -f "$case/checks.txt" ] || return 0
  while IFS= read -r line || [ -n "$line" ]; do
    case $line in '' | '#'*) continue ;; esac
    ms=${line%% *}
    text=${line#* }
    [ "$ms" != end ] || ms=$(cat "$case/run-ms.txt")
    # Checks of one moment next to each other share its run.
    if [ "$ms" != "$ran" ]; then
      ran=
      golden_run "$plinor" "$data" "$case" "$scratch" "$ms" || { echo "at $ms ms the run failed"; continue; }
      ran=$ms
    fi
    grep -qF -- "$text" "$scratch/state.json" || echo "at $ms ms the state lacks: $text"
  done <"$case/checks.txt"
}

# golden_first_difference EXPECTED ACTUAL: nothing when the two frame lists are
# the same; otherwise one line "N|expected line|actual line|frames that differ|
# frames expected|frames shown" about the first frame N (from 1) that differs.
golden_first_difference() {
  awk -v expectedFile="$1" '
    BEGIN { while ((getline line < expectedFile) > 0) want[++n] = line }
    { got[NR] = $0 }
    END {
      m = NR
      last = n > m ? n : m
      for (i = 1; i <= last; ++i) {
        if ((i in want) && (i in got) && want[i] == got[i]) continue
        if (!first) first = i
        ++differ
      }
      if (first) print first "|" want[first] "|" got[first] "|" differ "|" n "|" m
    }' "$2"
}
