#!/usr/bin/env bash
# Sets everything up, builds the game and its data, and opens the game window.
# Extra arguments go to the game, for example: bash scripts/play.sh --scale 3
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/build-folder.sh"
bash "$root/scripts/setup.sh"
# Only the game and its data: the tests and tools are for scripts/test.sh.
fresh_if_copied "$root" "$root/build"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" -j "$(nproc)" --target plinor plinor_data
exec "$root/build/plinor" --data "$root/build/data" "$@"
