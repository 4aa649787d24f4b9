# Helpers for the end-to-end tests (sourced, not run).

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
