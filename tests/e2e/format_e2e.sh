#!/usr/bin/env bash
# The format script on a small tree of its own with the project's .clang-format:
# --check changes nothing, names each C++ file of the six folders that is not
# formatted and fails with status 1, and leaves alone what is formatted, what is
# not C++ and whatever lies under a build folder; without --check it formats
# them, so that the check then passes. (The arguments, the program and the build
# folder, are not needed.)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
root=$(cd "$e2e_dir/../.." && pwd)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/plinor-format.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

tree=$tmp/tree
mkdir -p "$tree/scripts" "$tree/src/race" "$tree/tools/datagen" "$tree/tests" "$tree/bench" "$tree/web" \
  "$tree/fuzz" "$tree/src/build-x"
cp "$root/scripts/format.sh" "$tree/scripts/"
cp "$root/.clang-format" "$tree/"

formatted='int Twice(int x) { return 2 * x; }
'
unformatted='int  Twice( int x ){
return 2*x;}
'
printf '%s' "$formatted" >"$tree/src/race/good.cpp"
printf '%s' "$formatted" >"$tree/web/good.h"
printf '%s' "$unformatted" >"$tree/src/race/bad.h"
printf '%s' "$unformatted" >"$tree/tools/datagen/bad.cpp"
printf '%s' "$unformatted" >"$tree/fuzz/bad.cpp"
printf '%s' "$unformatted" >"$tree/src/build-x/generated.cpp"  # under a build folder
printf '%s' "$unformatted" >"$tree/tests/notes.txt"              # not C++
printf '%s' "$unformatted" >"$tree/outside.cpp"                  # outside the six folders
cp -r "$tree" "$tmp/before"

status=0
bash "$tree/scripts/format.sh" --check 2>"$tmp/err.txt" || status=$?
[ "$status" -eq 1 ] || fail "--check on unformatted files: status $status, not 1: $(cat "$tmp/err.txt")"
diff -r "$tmp/before" "$tree" >/dev/null || fail "--check changed files"
for named in src/race/bad.h tools/datagen/bad.cpp fuzz/bad.cpp; do
  has_line "$tmp/err.txt" "not formatted: $named\$" || fail "--check did not name $named: $(cat "$tmp/err.txt")"
done
for unnamed in good.cpp good.h generated.cpp notes.txt outside.cpp; do
  ! has_line "$tmp/err.txt" "$unnamed" || fail "--check named $unnamed: $(cat "$tmp/err.txt")"
done
[ "$(grep -c 'not formatted:' "$tmp/err.txt")" -eq 3 ] || fail "--check named other files: $(cat "$tmp/err.txt")"

bash "$tree/scripts/format.sh" 2>"$tmp/err.txt" || fail "formatting failed: $(cat "$tmp/err.txt")"
for changed in src/race/bad.h tools/datagen/bad.cpp fuzz/bad.cpp; do
  [ "$(cat "$tree/$changed")" = "${formatted%$'\n'}" ] || fail "$changed formatted as: $(cat "$tree/$changed")"
done
for same in src/race/good.cpp web/good.h src/build-x/generated.cpp tests/notes.txt outside.cpp; do
  cmp -s "$tmp/before/$same" "$tree/$same" || fail "formatting changed $same"
done
bash "$tree/scripts/format.sh" --check 2>"$tmp/err.txt" || fail "--check after formatting: $(cat "$tmp/err.txt")"

status=0
bash "$tree/scripts/format.sh" --fix 2>"$tmp/err.txt" || status=$?
[ "$status" -eq 2 ] && has_line "$tmp/err.txt" "usage" || fail "an unknown option: status $status, $(cat "$tmp/err.txt")"
echo "format: --check named the 3 unformatted files of 8 and changed nothing; formatting made them pass"
