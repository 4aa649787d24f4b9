#!/usr/bin/env bash
# Configures and builds the checked build into build-sanitize/: clang with
# AddressSanitizer, UndefinedBehaviorSanitizer, checked standard-library
# indexing and libFuzzer's coverage (so the fuzz targets come from the same
# objects as the tests), at -O1, without benchmarks. Its data folder is a copy
# of the Release build's (build/ or PLINOR_BUILD), built first if need be.
#   bash scripts/checked-build.sh [TARGET...]     (default: everything)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/build-folder.sh"
release=${PLINOR_BUILD:-$root/build}
san=$root/build-sanitize
jobs=$(nproc)
if [ ! -e "$release/data/.generated" ]; then
  fresh_if_copied "$root" "$release"
  cmake -S "$root" -B "$release" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$release" -j "$jobs" --target plinor_data
fi
fresh_if_copied "$root" "$san"
cmake -S "$root" -B "$san" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
  -DPLINOR_SANITIZE=ON -DPLINOR_FUZZ=ON -DPLINOR_DATA_FROM="$release/data" >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$san" -j "$jobs" "${targets[@]}"
