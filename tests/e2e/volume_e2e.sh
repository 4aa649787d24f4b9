#!/usr/bin/env bash
# The sound's volume in the real program on the virtual clock: --volume 10 is
# the sound without the option byte for byte, --volume 5 the same sound 15 dB
# down (3 dB a step), --volume 0 silence, and the frames and the state are the
# same at every volume.
set -euo pipefail
plinor=$1
build=$2
source "$(dirname "$0")/lib.sh"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/plinor-e2e.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
data=$build/data
[ -f "$data/sfx/engine.wav" ] || fail "generated sounds missing in $data/sfx"

# Start at 100 ms, throttle from 300 ms; M at 3000 and again at 3500 turns the
# sound off and on at the volume of the run.
printf '100 down Enter\n200 up Enter\n300 down Up\n3000 down M\n3050 up M\n3500 down M\n3550 up M\n' >"$tmp/race.txt"
run() {  # run NAME [OPTIONS...]
  local name=$1
  shift
  "$plinor" --headless --run-ms 5000 --data "$data" --input "$tmp/race.txt" --frames "$tmp/$name.frames" \
    --state "$tmp/$name.json" --sound "$tmp/$name.wav" "$@" 2>"$tmp/$name.err" ||
    fail "$name: the run failed: $(cat "$tmp/$name.err")"
  [ ! -s "$tmp/$name.err" ] || fail "$name: standard error: $(cat "$tmp/$name.err")"
}
run plain
for volume in 10 5 0; do
  run "v$volume" --volume "$volume"
  cmp -s "$tmp/plain.frames" "$tmp/v$volume.frames" || fail "--volume $volume: the frames differ from a run without it"
  cmp -s "$tmp/plain.json" "$tmp/v$volume.json" || fail "--volume $volume: the state differs from a run without it"
done
cmp -s "$tmp/plain.wav" "$tmp/v10.wav" || fail "--volume 10 is not the sound without --volume, byte for byte"

# The samples against the full ones: silence at 0; at 5 the level 15 dB down
# (RMS within 0.2 dB), and every sample the full one times the gain within
# one step of rounding wherever the limiter left the full mix alone (below its
# knee, three quarters of full scale).
figures=$("$e2e_python" - "$tmp/plain.wav" "$tmp/v5.wav" "$tmp/v0.wav" 2>&1 <<'PY'
import array, math, sys, wave

def samples(name):
    with wave.open(name, "rb") as w:
        assert w.getsampwidth() == 2 and w.getnchannels() == 1, name
        data = array.array("h", w.readframes(w.getnframes()))
    if sys.byteorder != "little":
        data.byteswap()
    return data

full, half, none = (samples(name) for name in sys.argv[1:])
assert len(full) == len(half) == len(none) == 5 * 22050, "not 5 s of sound"
rms = lambda s: math.sqrt(sum(x * x for x in s) / len(s))
if rms(full) < 1000:
    sys.exit("the race is too quiet to compare: RMS %.1f" % rms(full))
if any(none):
    sys.exit("--volume 0 is not silent: peak %d" % max(abs(x) for x in none))
gain = 10 ** (-15 / 20)
db = 20 * math.log10(rms(half) / rms(full))
if abs(db + 15) > 0.2:
    sys.exit("--volume 5 is %.2f dB from the full sound, not -15" % db)
knee = 0.75 * 32768
off = [k for k in range(len(full)) if abs(full[k]) < knee and abs(half[k] - full[k] * gain) > 1.01]
if off:
    k = off[0]
    sys.exit("%d samples are not the full ones times the gain, the first at %d: %d against %d" %
             (len(off), k, half[k], full[k]))
print("full RMS %.0f, --volume 5 %.2f dB (the step's gain %.2f dB), --volume 0 silent" %
      (rms(full), db, 20 * math.log10(gain)))
PY
) || fail "the volume's samples: $figures"
echo "volume: frames and state the same at 10, 5 and 0; 10 the sound as without it; $figures"
