#!/usr/bin/env bash
# Sets everything up, builds the game and its data, and opens the game window.
# Extra arguments go to the game, for example: bash scripts/play.sh --scale 3
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
exec "$root/build/plinor" --data "$root/build/data" "$@"
