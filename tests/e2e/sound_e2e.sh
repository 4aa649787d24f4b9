#!/usr/bin/env bash
# The real program's sound on the virtual clock: a race on the generated data
# sounds, the same run gives the same sound byte for byte, --mute gives silence,
# M fades without a tick, and with the sound kept, muted or neither every frame
# and the state are the same (but for M's notice from its press on); the autopilot's race on the demo track is mixed
# to the master level (plinor_loudness measures it).
set -euo pipefail
plinor=$1
build=$2
source "$(dirname "$0")/lib.sh"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/plinor-e2e.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
data=$build/data
[ -f "$data/sfx/engine.wav" ] || fail "generated sounds missing in $data/sfx"

# Start at 100 ms, throttle from 300 ms, M pressed at 4000 ms (sound off) in the last run.
printf '100 down Enter\n200 up Enter\n300 down Up\n' >"$tmp/race.txt"
printf '100 down Enter\n200 up Enter\n300 down Up\n4000 down M\n4050 up M\n' >"$tmp/race-m.txt"
run() {  # run NAME INPUT [OPTIONS...]
  local name=$1 input=$2
  shift 2
  "$plinor" --headless --run-ms 5000 --data "$data" --input "$input" --frames "$tmp/$name.frames" \
    --state "$tmp/$name.json" "$@" 2>"$tmp/$name.err" || fail "$name: the run failed: $(cat "$tmp/$name.err")"
}
run plain "$tmp/race.txt"
run a "$tmp/race.txt" --sound "$tmp/a.wav"
run b "$tmp/race.txt" --sound "$tmp/b.wav"
run muted "$tmp/race.txt" --mute --sound "$tmp/muted.wav"
run m "$tmp/race-m.txt" --sound "$tmp/m.wav"

for name in a muted m; do
  if [ "$name" = m ]; then
    # M says "sound off" from the frame of its press on, over the same run.
    diff <(awk '$1 < 4000' "$tmp/plain.frames") <(awk '$1 < 4000' "$tmp/m.frames") >/dev/null ||
      fail "m: the frames before M differ from a run without sound"
    [ "$(awk '$1 >= 4000' "$tmp/m.frames" | wc -l)" -eq "$(awk '$1 >= 4000' "$tmp/plain.frames" | wc -l)" ] ||
      fail "m: another number of frames after M than in a run without sound"
    same=$(awk 'NR == FNR { seen[$1] = $2; next } $1 >= 4000 && seen[$1] == $2' "$tmp/plain.frames" "$tmp/m.frames")
    [ -z "$same" ] || fail "m: frames after M without its notice: $(head -n 3 <<<"$same")"
  else
    cmp -s "$tmp/plain.frames" "$tmp/$name.frames" || fail "$name: the frames differ from a run without sound"
  fi
  cmp -s "$tmp/plain.json" "$tmp/$name.json" || fail "$name: the state differs from a run without sound"
  [ ! -s "$tmp/$name.err" ] || fail "$name: standard error: $(cat "$tmp/$name.err")"
done
cmp -s "$tmp/a.wav" "$tmp/b.wav" || fail "the same run gave different sound"

# The mixes: 5 s at 22050 Hz after the 44-byte header; the peak of a stretch
# of samples (from, to in ms) read with od.
[ "$(stat -c %s "$tmp/a.wav")" -eq $((44 + 2 * 110250)) ] || fail "the sound is not 5 s long"
peak() {  # peak FILE FROM_MS TO_MS
  local from=$((44 + 2 * $2 * 22050 / 1000)) count=$((2 * ($3 - $2) * 22050 / 1000))
  od -An -t d2 -v -j "$from" -N "$count" "$1" | tr -s ' ' '\n' | sed '/^$/d; s/^-//' | sort -n | tail -n 1
}
[ "$(peak "$tmp/a.wav" 0 100)" -eq 0 ] || fail "the title menu before the first key is not silent"
[ "$(peak "$tmp/a.wav" 1000 3000)" -gt 1000 ] || fail "the race is silent"
[ "$(peak "$tmp/muted.wav" 0 5000)" -eq 0 ] || fail "--mute is not silent"
[ "$(peak "$tmp/m.wav" 1000 3000)" -gt 1000 ] || fail "the race before M is silent"
[ "$(peak "$tmp/m.wav" 4100 5000)" -eq 0 ] || fail "the sound goes on after M"
step() {  # step FILE FROM_MS TO_MS: the largest step between neighbouring samples
  local from=$((44 + 2 * ($2 * 22050 / 1000))) count=$((2 * (($3 - $2) * 22050 / 1000)))
  od -An -t d2 -v -j "$from" -N "$count" "$1" | tr -s ' ' '\n' | sed '/^$/d' |
    awk 'NR > 1 { d = $1 - last; if (d < 0) d = -d; if (d > most) most = d } { last = $1 } END { print most + 0 }'
}
mute_step=$(step "$tmp/m.wav" 3995 4100)
race_step=$(step "$tmp/m.wav" 3000 3995)
[ "$mute_step" -le "$race_step" ] || fail "M ticks: a step of $mute_step against the race's $race_step"

# The autopilot's race on the demo track, mixed: -18 LUFS within 1 LU, the true
# peak at -1 dBTP or under, and the limiter bending under 0.1 % of the samples.
golden=$(dirname "$0")/../golden/autopilot_race
"$plinor" --headless --run-ms "$(cat "$golden/run-ms.txt")" --data "$data" --input "$golden/input.txt" \
  --sound "$tmp/race.wav" 2>"$tmp/race.err" || fail "the autopilot race failed: $(cat "$tmp/race.err")"
"$build/plinor_loudness" "$tmp/race.wav" >"$tmp/race.txt" || fail "plinor_loudness failed"
figure() { awk -v name="$1" '$1 == name { print $2 }' "$tmp/race.txt"; }
awk -v i="$(figure integrated)" -v p="$(figure true-peak)" -v l="$(figure limited)" \
  'BEGIN { exit !(i >= -19 && i <= -17 && p <= -1 && l < 0.1) }' ||
  fail "the race's mix is off: $(tr '\n' ' ' <"$tmp/race.txt")"
echo "sound: the race sounds, the same each time; muted and M silent, M without a tick; frames and state unchanged; race mixed at $(figure integrated) LUFS, range $(figure range) LU, $(figure true-peak) dBTP, $(figure limited) % of the samples limited"
