#!/usr/bin/env bash
# Searches the author's race on every shipped track afresh and stores its keys
# beside the description (tracks/NAME.author), after a change to a track or to
# the search. The build then replays the stored keys in place of the search,
# which takes most of a minute a track; a track whose stored keys no longer
# bring it to the finish is searched at every build until they are stored again.
#   bash scripts/author_keys.sh [BUILD]    (BUILD: default build/)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cmake --build "$build" --target plinor_datagen -j "$(nproc)"
out=$(mktemp -d "${TMPDIR:-/tmp}/plinor-author.XXXXXX")
trap 'rm -rf "$out"' EXIT
"$build/plinor_datagen" --out "$out" --no-preview --search-authors --author-keys "$root/tracks"
git -C "$root" status --short -- tracks/
