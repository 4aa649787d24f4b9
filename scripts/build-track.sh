#!/usr/bin/env bash
# Builds a track from its description into the game's data, races it with the
# autopilot for the rival's times, and says how to race it:
#   bash scripts/build-track.sh tracks/mesa.track     then: bash scripts/play.sh --track Mesa
# Extra arguments go to plinor_track (--no-preview). Only what the builder
# needs is built: the game, the builder and the data folder, not the tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/build-folder.sh"
if [ $# -eq 0 ]; then
  echo "usage: bash scripts/build-track.sh FILE.track [--no-preview]" >&2
  exit 2
fi
bash "$root/scripts/setup.sh" >&2
fresh_if_copied "$root" "$root/build"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" -j "$(nproc)" --target plinor plinor_track plinor_data >&2
exec "$root/build/plinor_track" --data "$root/build/data" "$@"
