#!/usr/bin/env bash
# The soak: runs the game headless for MS of game time (default 3600000, one
# hour) as fast as it goes, on seeded random keys that start races, drive,
# crash and finish them, and checks the game state between any two handlers
# and the memory every game minute (tools/soak/main.cpp). It runs twice: first
# built with AddressSanitizer, UndefinedBehaviorSanitizer and checked container
# indexing (build-sanitize/), which catch any step past the end of a table,
# then on the Release build (build/), whose memory figures carry no sanitizer
# overhead: under AddressSanitizer the resident memory grows over the run as
# its quarantine holds freed blocks back (up to its limit), while the live heap
# stays level in both. Exits 1 if either run found a fault.
#
#   bash scripts/soak.sh [MS] [SEED]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/build-folder.sh"
ms=${1:-3600000}
seed=${2:-1}
if ! [[ $ms =~ ^[0-9]+$ && $seed =~ ^[0-9]+$ ]] || [ "$ms" -eq 0 ]; then
  echo "usage: scripts/soak.sh [MS] [SEED]" >&2
  exit 2
fi

bash "$root/scripts/setup.sh"
jobs=$(nproc)
san=$root/build-sanitize
release=${PLINOR_BUILD:-$root/build}
fresh_if_copied "$root" "$release"
cmake -S "$root" -B "$release" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$release" -j "$jobs" --target plinor_soak plinor_data
PLINOR_BUILD=$release bash "$root/scripts/checked-build.sh" plinor_soak plinor_data

status=0
echo "== sanitizer build ($san)"
"$san/plinor_soak" --data "$san/data" --ms "$ms" --seed "$seed" || status=1
echo "== release build ($release)"
"$release/plinor_soak" --data "$release/data" --ms "$ms" --seed "$seed" || status=1
exit $status
