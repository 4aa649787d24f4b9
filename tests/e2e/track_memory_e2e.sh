#!/usr/bin/env bash
# The track builder when memory runs out: with barely more address space than
# it needs to start, building a small track ends with a plain message and
# status 2, not with an uncaught std::bad_alloc.
set -euo pipefail
build=$2
source "$(dirname "$0")/lib.sh"
tool=$build/plinor_track
tmp=$(mktemp -d "${TMPDIR:-/tmp}/plinor-e2e.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
[ -x "$tool" ] || fail "no track builder at $tool"
if ldd "$tool" 2>/dev/null | grep -q 'libasan\|libtsan'; then
  # AddressSanitizer reserves terabytes of address space: no limit leaves it room.
  echo "skipped: the builder runs under a sanitizer"
  exit 0
fi

printf 'name Lean\nstraight 400 close\nright 100 90\nstraight 300 close\nright 100 90\nstraight 400\nright 100 90\nstraight 300\nright 100 90\n' \
  >"$tmp/lean.track"
cp -r "$build/data" "$tmp/data"

# The least address space (in steps of 2 MB) in which the builder starts and
# answers a wrong command line; building a track needs maps of a megabyte each
# and their distance fields on top.
limit=
for kb in $(seq 8192 2048 262144); do
  set +e
  (ulimit -v "$kb" && exec "$tool") >/dev/null 2>"$tmp/usage.txt"
  status=$?
  set -e
  if [ "$status" -eq 2 ] && grep -q '^usage: plinor_track' "$tmp/usage.txt"; then
    limit=$((kb + 4096))
    break
  fi
done
[ -n "$limit" ] || fail "the builder did not start in 256 MB of address space: $(cat "$tmp/usage.txt")"

set +e
(ulimit -v "$limit" && exec "$tool" "$tmp/lean.track" --data "$tmp/data" --no-preview) >"$tmp/out.txt" 2>"$tmp/err.txt"
status=$?
set -e
[ "$status" -eq 2 ] || fail "status 2 expected in $limit KB, got $status: $(cat "$tmp/err.txt")"
grep -qxF "plinor_track: $tmp/lean.track: not enough memory to build this track" "$tmp/err.txt" ||
  fail "the message: $(cat "$tmp/err.txt")"
[ ! -e "$tmp/data/track/lean.ini" ] || fail "a track that could not be built may not leave its settings"

# With room enough, the same description builds.
"$tool" "$tmp/lean.track" --data "$tmp/data" --no-preview >"$tmp/out.txt" 2>&1 ||
  fail "the track did not build with memory enough: $(cat "$tmp/out.txt")"
echo "out of memory in $limit KB: a plain message and status 2; built with memory enough"
