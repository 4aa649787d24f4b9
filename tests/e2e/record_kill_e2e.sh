#!/usr/bin/env bash
# The race record survives a kill: the game is killed with SIGKILL at many
# moments while it writes track/last.ini on closing, and afterwards the file is
# always the old record or the new one, whole, never a mix, a part or empty.
# A file-size limit the new record exceeds is a write error like the others.
#
# PLINOR_TEST_WRITE_PAUSE_US makes the game write the file 16 bytes at a time
# with a pause after each piece, so the kills spread over the whole write.
# KILLS sets the number of kills (default 60).
set -euo pipefail
plinor=$1
build=$2
here=$(dirname "$0")
source "$here/lib.sh"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/plinor-kill.XXXXXX")
pids=()
trap stop_all_and_clean EXIT
kills=${KILLS:-60}
pause_us=2000

[ -f "$build/data/gfx/Player.bmp" ] || fail "generated data missing in $build/data"
data=$tmp/data
mkdir -p "$data"
cp -r "$build/data/gfx" "$build/data/Track" "$data/"
mkdir -p "$data/track"
cp "$build/data/track/demo.ini" "$data/track/"
record=$data/track/last.ini
echo "10 close" >"$tmp/close.txt"

# Closes the game at once, with the player's times taken from a saved state.
close_with() {
  "$plinor" --headless --run-ms 1000 --data "$data" --load-state "$1" --input "$tmp/close.txt" 2>"$tmp/stderr.txt"
}

# The old record: the times of half a lap; the new one: those of a whole race.
close_with "$here/../golden/half_lap/state.json" || fail "the game did not write the old record"
cp "$record" "$tmp/old.ini"
rm "$record"
close_with "$here/../golden/autopilot_race/state.json" || fail "the game did not write the new record"
cp "$record" "$tmp/new.ini"
cmp -s "$tmp/old.ini" "$tmp/new.ini" && fail "the two records are the same; the test would prove nothing"
bytes=$(stat -c %s "$tmp/new.ini")

# Under a file-size limit smaller than the new record the write fails as any
# other does: the game tells why, ends with status 1, and leaves the old record
# and no temporary behind (the limit's signal would end it without a word).
limit=$((bytes / 2))
cp "$tmp/old.ini" "$record"
set +e
prlimit --fsize="$limit" "$plinor" --headless --run-ms 1000 --data "$data" \
  --load-state "$here/../golden/autopilot_race/state.json" --input "$tmp/close.txt" 2>"$tmp/limit-err.txt"
status=$?
set -e
[ "$status" -eq 1 ] || fail "under a file-size limit the record's write must end with status 1, got $status"
grep -qF 'track\last.ini kann nicht geschrieben werden (die Datei wäre größer als erlaubt).' "$tmp/limit-err.txt" \
  || fail "under a file-size limit: the write error is not told: $(cat "$tmp/limit-err.txt")"
cmp -s "$record" "$tmp/old.ini" || fail "under a file-size limit the old record did not stay"
! compgen -G "$data/track/.last.ini.*.tmp" >/dev/null || fail "under a file-size limit a temporary stayed behind"
# The write takes bytes/16 pauses and one more before the rename, and the disk's
# flush besides, which no pause bounds: a machine whose fsync is slow would see
# every kill land before the rename. So one uninterrupted write is timed, from
# the moment the temporary file appears to the moment the new record is there,
# and the kills spread over the longer of the two and a quarter beyond it.
window_us=$(((bytes / 16 + 2) * pause_us))
now_us() { echo $(($(date +%s%N) / 1000)); }
cp "$tmp/old.ini" "$record"
PLINOR_TEST_WRITE_PAUSE_US=$pause_us "$plinor" --headless --run-ms 1000 --data "$data" \
  --load-state "$here/../golden/autopilot_race/state.json" --input "$tmp/close.txt" 2>/dev/null &
game=$!
began=
for _ in $(seq 4000); do
  if [ -z "$began" ] && compgen -G "$data/track/.last.ini.*.tmp" >/dev/null; then began=$(now_us); fi
  cmp -s "$record" "$tmp/new.ini" && break
  sleep 0.002
done
ended=$(now_us)
wait "$game" || fail "the timed write did not end well"
cmp -s "$record" "$tmp/new.ini" || fail "the timed write did not leave the new record"
if [ -n "$began" ] && [ $((ended - began)) -gt "$window_us" ]; then window_us=$((ended - began)); fi
window_us=$((window_us * 5 / 4))

old=0
new=0
for ((i = 0; i < kills; i++)); do
  cp "$tmp/old.ini" "$record"
  rm -f "$data"/track/.last.ini.*.tmp
  PLINOR_TEST_WRITE_PAUSE_US=$pause_us "$plinor" --headless --run-ms 1000 --data "$data" \
    --load-state "$here/../golden/autopilot_race/state.json" --input "$tmp/close.txt" 2>/dev/null &
  game=$!
  # Wait for the write to begin (a temporary file appears, or the record
  # itself changes), then kill somewhere in it or just after it.
  for _ in $(seq 2000); do
    compgen -G "$data/track/.last.ini.*.tmp" >/dev/null && break
    cmp -s "$record" "$tmp/old.ini" || break
    kill -0 "$game" 2>/dev/null || break
    sleep 0.005
  done
  delay_us=$((window_us * i / kills + RANDOM % 1000))
  sleep "$(printf '0.%06d' "$delay_us")"
  kill -KILL "$game" 2>/dev/null || true
  wait "$game" 2>/dev/null || true

  [ -s "$record" ] || fail "kill $i after ${delay_us} us: $record is missing or empty"
  if cmp -s "$record" "$tmp/old.ini"; then
    old=$((old + 1))
  elif cmp -s "$record" "$tmp/new.ini"; then
    new=$((new + 1))
  else
    cp "$record" "$tmp/broken.ini"
    diff "$tmp/old.ini" "$record" | head -n 20 >&2 || true
    fail "kill $i after ${delay_us} us: $record is neither the old record nor the new one"
  fi
done

# Both outcomes must have happened, or the kills did not land inside the write.
[ "$old" -gt 0 ] || fail "no kill landed before the rename ($new new)"
[ "$new" -gt 0 ] || fail "no kill landed after the rename ($old old)"
echo "record file after $kills kills during its write: $old old, $new new, never anything else"
