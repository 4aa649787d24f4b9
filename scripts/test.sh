#!/usr/bin/env bash
# Sets everything up, then runs every test, each thing built once per
# configuration:
#   1. the Release build (build/): game, tools, benchmarks, tests, and the
#      generated data, made once here and copied into the checked build;
#   2. the checked build (build-sanitize/): clang with AddressSanitizer,
#      UndefinedBehaviorSanitizer, checked standard-library indexing and
#      libFuzzer's coverage, so the fuzz targets come out of the same objects
#      as the tests. No benchmarks. Every unit test runs here, the end-to-end
#      runs only where they reach code the unit tests do not (see below);
#   3. every fuzz target of the checked build for a few seconds from its seeds
#      (PLINOR_FUZZ_SECONDS, default 5; any finding fails);
#   4. the whole suite on the Release build, whose summary line ends the output.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
jobs=$(nproc)
started=$SECONDS
lap() { echo "test.sh: $1 after $((SECONDS - started)) s" >&2; }

bash "$root/scripts/build.sh"
lap "Release build"

san=$root/build-sanitize
bash "$root/scripts/checked-build.sh"
lap "checked build"

# The end-to-end runs worth their time under the sanitizers, because they go
# through code no unit test calls:
#   golden      the whole program on the virtual clock: start-up, the four timers
#               through a title menu, a crash and a race to the end, replays;
#   play        the SDL back-end at a real X window: its event loop, keys, the
#               close button and the record written on closing;
#   window      the error box of a failed start-up and the display going away;
#   soak_short  five minutes of game time on random keys, every rule checked.
# The rest (the builder run as a player, comforts, fullscreen, the headless
# options, installing, killing the record's writer, window recordings, sound
# renders, --track) drive code that the unit tests already run under the
# sanitizers, or check what only the optimised program shows (timing, files on
# disk), and run on the Release build alone.
checked_e2e='^(e2e_golden_e2e|e2e_play_e2e|e2e_window_e2e|soak_short)$'
(cd "$san" && ctest --output-on-failure -j "$jobs" -L unit)
(cd "$san" && ctest --output-on-failure -j "$jobs" -R "$checked_e2e")
lap "checked suite"

PLINOR_FUZZ_BUILD=$san FUZZ_SEEDS_ONLY=1 bash "$root/scripts/fuzz.sh" "${PLINOR_FUZZ_SECONDS:-5}"
lap "fuzz smokes"

cd "$root/build" && ctest --output-on-failure -j "$jobs"
lap "Release suite"
