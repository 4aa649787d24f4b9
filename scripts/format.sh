#!/usr/bin/env bash
# Formats every C++ file of the project (*.cpp and *.h under src, tools, tests,
# bench, web and fuzz; nothing a build generates, nothing under a build folder)
# with the style of .clang-format at the root.
#   bash scripts/format.sh           formats them in place
#   bash scripts/format.sh --check   changes nothing; names each file that is not
#                                    formatted and fails (status 1) if there is one
# The style is read by clang-format 14 (Debian 12's, from scripts/setup.sh);
# another version formats some lines otherwise, so it is refused (status 2).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

check=0
case "${1:-}" in
  "") ;;
  --check) check=1 ;;
  *) echo "usage: bash scripts/format.sh [--check]" >&2; exit 2 ;;
esac

tool=
for candidate in clang-format-14 clang-format; do
  if command -v "$candidate" >/dev/null; then tool=$candidate; break; fi
done
if [ -z "$tool" ]; then
  echo "format.sh: clang-format is missing (bash scripts/setup.sh installs it)" >&2
  exit 2
fi
version=$("$tool" --version)
if ! [[ $version =~ version\ 14\. ]]; then
  echo "format.sh: the style is made for clang-format 14, not: $version" >&2
  exit 2
fi

cd "$root"
files=()
while IFS= read -r -d '' file; do
  files+=("$file")
done < <(find src tools tests bench web fuzz -type d -name 'build*' -prune -o \
           -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | LC_ALL=C sort -z)
if [ ${#files[@]} -eq 0 ]; then
  echo "format.sh: no C++ files under $root" >&2
  exit 2
fi

if [ $check -eq 0 ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 16 "$tool" -i --style=file
  exit 0
fi

unformatted=0
for file in "${files[@]}"; do
  if ! "$tool" --style=file "$file" | cmp -s - "$file"; then
    echo "format.sh: not formatted: $file" >&2
    unformatted=$((unformatted + 1))
  fi
done
if [ $unformatted -ne 0 ]; then
  echo "format.sh: $unformatted of ${#files[@]} files are not formatted (bash scripts/format.sh formats them)" >&2
  exit 1
fi
