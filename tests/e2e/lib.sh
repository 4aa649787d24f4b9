# Helpers for the end-to-end tests (sourced, not run).

e2e_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# The window tests' Python helpers, through the interpreter itself, found once:
# a launcher in front of it (pyenv's, say) can take longer to start than the
# interpreter does.
e2e_python=$(python3 -c 'import sys; print(sys.executable)')
xwin() { "$e2e_python" "$e2e_dir/xwin.py" "$@"; }
frame() { "$e2e_python" "$e2e_dir/frame.py" "$@"; }

# Whether file $1 has a line matching $2; whether process $1 has ended.
has_line() { grep -q -- "$2" "$1" 2>/dev/null; }
ended() { ! kill -0 "$1" 2>/dev/null; }

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Polls a command until it succeeds, for at most $1 seconds.
wait_until() {
  local seconds=$1
  shift
  local end=$((SECONDS + seconds))
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.05
  done
}

# Ends the processes started by a test, in the order given: asks each to
# terminate, gives them two seconds, then kills the ones still there (a program
# stuck without its display would otherwise outlive the test and hold its pipes).
stop_processes() {
  local p
  for p in "$@"; do kill "$p" 2>/dev/null || true; done
  for _ in $(seq 20); do
    local alive=0
    for p in "$@"; do kill -0 "$p" 2>/dev/null && alive=1; done
    [ "$alive" -eq 1 ] || return 0
    sleep 0.1
  done
  for p in "$@"; do kill -KILL "$p" 2>/dev/null || true; done
}

# Stops the processes in `pids` last started first (the X server after its
# clients) and removes the folder `tmp`; scripts call it on exit.
stop_all_and_clean() {
  local order=()
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do order+=("${pids[i]}"); done
  stop_processes "${order[@]}"
  rm -rf "$tmp"
}

# Starts a private X server for the real window, adds it to `pids`, keeps its
# process id in `xvfb` and exports DISPLAY for SDL's X11 driver.
# -noreset: the server keeps its settings (key repeat) when its last client
# leaves and does not start over, which a program started in that moment would
# find no display in.
start_xvfb() {
  command -v Xvfb >/dev/null || fail "Xvfb is not installed (scripts/setup.sh installs it)"
  exec 3>"$tmp/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfb=$!
  pids+=("$xvfb")
  exec 3>&-
  for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
  [ -s "$tmp/display" ] || fail "Xvfb did not start"
  export DISPLAY=":$(head -n1 "$tmp/display")"
  export SDL_VIDEODRIVER=x11
  # Sound goes to SDL's silent driver: the game's audio runs as with a sound
  # card, on every machine alike, and a machine that has one stays quiet.
  export SDL_AUDIODRIVER=dummy
  # The window's player is the test's own: what the machine's player keeps
  # (options.ini's scale, language, countdown, keys) would change what it shows.
  export XDG_DATA_HOME=$tmp/player
  mkdir -p "$XDG_DATA_HOME"
}
