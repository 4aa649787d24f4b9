#!/usr/bin/env bash
# Sets everything up, then runs every test: first the whole suite (unit tests,
# end-to-end runs, golden replays, the autopilot's race that the data build
# drives) built with AddressSanitizer and UndefinedBehaviorSanitizer, then
# every fuzz target for a few seconds from its seeds (PLINOR_FUZZ_SECONDS,
# default 5; any finding fails), then the whole suite on the normal build,
# whose summary line ends the output.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
jobs=$(nproc)

san=$root/build-sanitize
cmake -S "$root" -B "$san" -DCMAKE_BUILD_TYPE=Debug -DPLINOR_SANITIZE=ON >/dev/null
cmake --build "$san" -j "$jobs"
(cd "$san" && ctest --output-on-failure -j "$jobs")

FUZZ_SEEDS_ONLY=1 bash "$root/scripts/fuzz.sh" "${PLINOR_FUZZ_SECONDS:-5}"

bash "$root/scripts/build.sh"
cd "$root/build" && ctest --output-on-failure -j "$jobs"
