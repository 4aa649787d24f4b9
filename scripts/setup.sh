#!/usr/bin/env bash
# Installs the Debian packages Plinor needs to build, play and test (clang with
# its libFuzzer and sanitizer run time and llvm's symbolizer for the fuzz
# targets); harmless to run again.
set -euo pipefail

packages=(
  g++ cmake make pkg-config
  libsdl2-dev libpng-dev
  nlohmann-json3-dev  # the JSON parser of the state loader
  libebur128-dev  # loudness by the EBU R 128 method: the sounds' levels and the mix's
  libgtest-dev libbenchmark-dev
  xvfb xdotool x11-apps x11-utils python3
  libx11-6 libxtst6  # the end-to-end tests call them through Python's ctypes
  openbox  # a window manager for the fullscreen test: fullscreen is the window manager's part
  clang libclang-rt-14-dev llvm
  clang-format  # the style of .clang-format, checked by scripts/format.sh --check
  emscripten chromium  # the web build and its test in headless Chromium
  curl  # the web build fetches Debian's source of libebur128 once
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}" >&2
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null; then
  as_root=(sudo)
else
  echo "setup: these Debian packages are missing: ${missing[*]}" >&2
  echo "setup: install them as root (apt-get install ${missing[*]}), or install sudo" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
