#!/usr/bin/env bash
# The installed game: `cmake --install` into a temporary prefix puts the
# program, its data, the desktop entry, the icon and the manual page in place;
# the installed program, started from another folder with no --data, finds its
# data beside itself, and as a player who may not write there it puts the race
# record into the player's own folder ($XDG_DATA_HOME/plinor/track/last.ini);
# the installed track builder puts the player's own track there too, where the
# installed game finds it.
set -euo pipefail
plinor=$1
build=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/plinor-install.XXXXXX")
trap 'chmod -R u+w "$tmp" 2>/dev/null; rm -rf "$tmp"' EXIT
chmod 755 "$tmp"
prefix=$tmp/prefix

cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 || fail "cmake --install failed: $(tail -n 5 "$tmp/install.log")"
for f in bin/plinor bin/plinor_track share/plinor/gfx/Player.bmp share/plinor/Track/DemoG.bmp share/plinor/track/demo.ini \
  share/applications/plinor.desktop share/icons/hicolor/64x64/apps/plinor.png share/man/man6/plinor.6; do
  [ -f "$prefix/$f" ] || fail "the install lacks $f"
done
for f in share/plinor/track/last.ini share/plinor/preview share/plinor/icon share/plinor/.generated; do
  [ -e "$prefix/$f" ] && fail "the install has $f, which belongs to the build"
done
grep -q '^Exec=plinor$' "$prefix/share/applications/plinor.desktop" || fail "the desktop entry does not start plinor"
grep -q '^StartupWMClass=plinor$' "$prefix/share/applications/plinor.desktop" ||
  fail "the desktop entry does not name the window's class, plinor, by which a task bar finds it"
[ "$(head -c 8 "$prefix/share/icons/hicolor/64x64/apps/plinor.png" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] ||
  fail "the icon is not a PNG"

# The player: someone who may not write into the installed data. Root may
# write anywhere, so root plays as nobody.
chmod -R a-w "$prefix/share/plinor"
mkdir -p "$tmp/elsewhere" "$tmp/xdg" "$tmp/home"
chmod 777 "$tmp/elsewhere" "$tmp/xdg" "$tmp/home"
as_player() {
  if [ "$(id -u)" -eq 0 ]; then
    setpriv --reuid=65534 --regid=65534 --clear-groups "$@"
  else
    "$@"
  fi
}
echo "300 close" >"$tmp/elsewhere/close.txt"
(cd "$tmp/elsewhere" && as_player env HOME="$tmp/home" XDG_DATA_HOME="$tmp/xdg" "$prefix/bin/plinor" \
  --headless --run-ms 1000 --input close.txt --state state.json) 2>"$tmp/run.err" ||
  fail "the installed game did not run from another folder: $(cat "$tmp/run.err")"
[ -s "$tmp/elsewhere/state.json" ] || fail "the installed game wrote no state"
record=$tmp/xdg/plinor/track/last.ini
[ -f "$record" ] || fail "no race record in the player's folder; found: $(find "$tmp" -name last.ini)"
[ "$(grep -c '^CP[0-7]=' "$record")" -eq 64 ] || fail "the record holds $(grep -c '^CP' "$record") of 64 times"
[ -e "$prefix/share/plinor/track/last.ini" ] && fail "the record went into the installed data"

# The player's own track: built by the installed builder into the player's
# folder, then raced by the installed game.
cat >"$tmp/elsewhere/ring.track" <<'TRACK'
name Ring
laps 1
straight 300 close
left 120 90
straight 200 close
left 120 90
straight 300
left 120 90
straight 200
left 120 90
TRACK
(cd "$tmp/elsewhere" && as_player env HOME="$tmp/home" XDG_DATA_HOME="$tmp/xdg" "$prefix/bin/plinor_track" \
  ring.track --no-preview) >"$tmp/track.log" 2>&1 || fail "the installed builder failed: $(cat "$tmp/track.log")"
[ -f "$tmp/xdg/plinor/Track/RingG.bmp" ] || fail "the player's track is not in the player's folder: $(cat "$tmp/track.log")"
[ -e "$prefix/share/plinor/Track/RingG.bmp" ] && fail "the player's track went into the installed data"
printf '100 down Enter\n200 up Enter\n' >"$tmp/elsewhere/start.txt"
(cd "$tmp/elsewhere" && as_player env HOME="$tmp/home" XDG_DATA_HOME="$tmp/xdg" "$prefix/bin/plinor" \
  --headless --run-ms 1000 --track Ring --input start.txt --state ring.json) 2>"$tmp/ring.err" ||
  fail "the installed game did not race the player's track: $(cat "$tmp/ring.err")"
grep -q '"RaceActive": true' "$tmp/elsewhere/ring.json" || fail "no race on the player's track"
echo "installed into $prefix; the record and the player's own track landed in \$XDG_DATA_HOME/plinor"
