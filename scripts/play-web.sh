#!/usr/bin/env bash
# Sets everything up, builds the game for the browser and serves the page on
# this machine only (127.0.0.1); open the address it prints. Ctrl+C stops it.
# The site it serves (build-web/site/) is static and can go on any web server as it is.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
site=$(bash "$root/scripts/build-web.sh" | tail -n 1)
port=${PLINOR_WEB_PORT:-8023}
echo "Plinor in the browser: http://127.0.0.1:$port/"
cd "$site"
exec python3 -m http.server "$port" --bind 127.0.0.1
