#!/usr/bin/env bash
# Builds a track from its description into the game's data, races it with the
# autopilot for the rival's times, and says how to race it:
#   bash scripts/build-track.sh tracks/mesa.track     then: bash scripts/play.sh --track Mesa
# Extra arguments go to plinor_track (--no-preview).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -eq 0 ]; then
  echo "usage: bash scripts/build-track.sh FILE.track [--no-preview]" >&2
  exit 2
fi
bash "$root/scripts/setup.sh" >&2
bash "$root/scripts/build.sh" >&2
exec "$root/build/plinor_track" --data "$root/build/data" "$@"
