#!/usr/bin/env bash
# The web build in headless Chromium against the desktop game (tests/e2e/web_page.py):
# the title's frames, fullscreen and the screenshot button, a race on Enter and Up, a
# loaded state, GAME OVER, the results, the race record and best times across a
# reload, Exit and a fresh game on Enter or a click, refused states, ?track=Mesa, ?volume,
# a pad, a hidden tab, built tracks dropped onto the page and hostile zips
# refused, a missing track, and the sounds levelled as the desktop levels them.
# Screenshots of the page and the figures go to <build>/web-e2e/.
set -euo pipefail
plinor=$1
build=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
site=$(PLINOR_BUILD=$build bash "$root/scripts/build-web.sh" | tail -n 1)
python3 "$root/tests/e2e/web_page.py" "$plinor" "$build/plinor_loudness" "$build/data" "$site" "$build/web-e2e"
