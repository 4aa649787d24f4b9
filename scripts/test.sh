#!/usr/bin/env bash
# Sets everything up and checks that every C++ file is formatted
# (scripts/format.sh --check), then runs every test, each thing built once per
# configuration and each test run where it finds most:
#   1. the Release build (build/): the game, the tools, the benchmarks and the
#      generated data, made once here and copied into the checked build; no
#      unit tests, which find more in the checked build;
#   2. the checked build (build-sanitize/, scripts/checked-build.sh): clang with
#      AddressSanitizer, UndefinedBehaviorSanitizer, checked indexing and
#      libFuzzer's coverage, at -O1, without benchmarks. Every unit test runs
#      here, and the end-to-end runs that reach code the unit tests do not;
#   3. every fuzz target of the checked build for a few seconds from its seeds
#      (PLINOR_FUZZ_SECONDS, default 5; any finding fails);
#   4. every end-to-end run on the Release build, the program as it ships,
#      the web test last and alone, whose summary line ends the output.
# `bash scripts/build.sh` builds the unit tests into build/ as well, for work
# on one of them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/build-folder.sh"
bash "$root/scripts/setup.sh"
# An unformatted file fails the run at once, before anything is built.
bash "$root/scripts/format.sh" --check
jobs=$(nproc)
started=$SECONDS
lap() { echo "test.sh: $1 after $((SECONDS - started)) s" >&2; }

release=$root/build
fresh_if_copied "$root" "$release"
cmake -S "$root" -B "$release" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$release" -j "$jobs" --target plinor_programs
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
# The rest drive code that the unit tests already run under the sanitizers,
# or check what only the program as it ships shows, and run on the Release
# build alone: build_track (the builder run as a player), comforts (pause and
# screenshots), format (the format script on a small tree of its own),
# fullscreen (the window manager's part), harness and headless
# (the command line), install, record_kill (the record's writer killed),
# record_replay (a window's journal), sound (the renders) and track (--track).
checked_e2e='^(e2e_golden_e2e|e2e_play_e2e|e2e_window_e2e|soak_short)$'
(cd "$san" && ctest --output-on-failure -j "$jobs" -L unit)
(cd "$san" && ctest --output-on-failure -j "$jobs" -R "$checked_e2e")
lap "checked suite"

PLINOR_FUZZ_BUILD=$san FUZZ_SEEDS_ONLY=1 bash "$root/scripts/fuzz.sh" "${PLINOR_FUZZ_SECONDS:-5}"
lap "fuzz smokes"

# The end-to-end runs mostly wait for the program and the X server, so they share the cores.
# The web build once before the end-to-end runs, whose web test then finds it built.
bash "$root/scripts/build-web.sh" >/dev/null
lap "web build"

# The web test times the page's sound and frames against the browser's clock:
# it runs after the others, alone, so that it does not share a small
# machine's cores with them.
cd "$release" && ctest --output-on-failure -j "$((jobs * 2))" -L e2e -E '^e2e_web_e2e$'
lap "Release end-to-end runs"
ctest --output-on-failure -R '^e2e_web_e2e$'
lap "web end-to-end run"
