#!/usr/bin/env bash
# Prints figures of the game at its real window under a private Xvfb of
# 1920 x 1080: the time from start to the first finished frame, and the
# processor use and the processor time per frame in the title screen and in a
# race, at x1 and in fullscreen (x4) (see scripts/measure_window.py). Not a
# test: the figures depend on the machine and on what else runs on it.
#   bash scripts/measure_window.sh [--realtime] [--seconds N] [--starts N] [-- GAME_ARGS...]
# GAME_ARGS go to every start of the game; --starts 0 leaves the start-up
# series out. PLINOR_BUILD names another build folder to measure (an older
# commit's, for figures before and after a change); run it under taskset to
# keep the figures of two builds on the same cores.
# --realtime runs the X server, the game and the measuring under a real-time
# scheduling class (chrt, as root), so that on a machine busy with other work
# the times come near those of an idle one. The game needs 1 % of a core, so
# it takes little from the rest.
set -euo pipefail
priority=()
if [ "${1:-}" = "--realtime" ]; then
  priority=(chrt -f 10)
  shift
fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PLINOR_BUILD:-$root/build}
[ -x "$build/plinor" ] && [ -f "$build/data/gfx/Player.bmp" ] || {
  echo "measure: build first (scripts/build.sh)" >&2
  exit 1
}
for tool in Xvfb openbox xdotool xprop; do
  command -v "$tool" >/dev/null || { echo "measure: $tool is not installed (scripts/setup.sh installs it)" >&2; exit 1; }
done
tmp=$(mktemp -d "${TMPDIR:-/tmp}/plinor-measure.XXXXXX")
xvfb=""
cleanup() {
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

exec 3>"$tmp/display"
"${priority[@]}" Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
[ -s "$tmp/display" ] || { echo "measure: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$tmp/display")"
export SDL_VIDEODRIVER=x11

# The game writes its record file into the data folder on close: a copy, read
# once before the figures so the disk cache is warm.
cp -r "$build/data" "$tmp/data"
cat "$tmp/data"/gfx/* "$tmp/data"/Track/* "$tmp/data"/track/* >/dev/null
python=$(python3 -c 'import sys; print(sys.executable)')
"${priority[@]}" "$python" "$root/scripts/measure_window.py" "$build/plinor" "$tmp/data" --xserver "$xvfb" "$@"
