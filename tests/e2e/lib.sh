# Helpers for the end-to-end tests (sourced, not run).

fail() {
  echo "FAIL: $*" >&2
  exit 1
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
