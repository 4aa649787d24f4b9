#!/usr/bin/env bash
# Configures and builds Plinor (game, tools, generated data, tests) into build/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/build-folder.sh"
build=${PLINOR_BUILD:-$root/build}
fresh_if_copied "$root" "$build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
cmake --build "$build" -j "$(nproc)"
