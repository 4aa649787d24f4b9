#!/usr/bin/env python3
"""Writes the fuzz targets' seed inputs into fuzz/corpus/<target>/.

The seeds come from the data folder our generator writes (build/data after a
build: pictures, the demo track, its settings and record file), from a state
dump of the game itself, and from the kinds of input our tests use. They are
kept small, a few kilobytes at most (but for a track description of a thousand
pieces, 14 KB), so the fuzzers start fast:

    python3 fuzz/make_seeds.py [--data build/data] [--game build/plinor]
"""
import argparse
import hashlib
import os
import re
import struct
import subprocess
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CORPUS = os.path.join(ROOT, "fuzz", "corpus")


def write_seeds(target, seeds):
    """Replaces the target's seeds; each file is named by its content."""
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    for old in os.listdir(folder):
        os.remove(os.path.join(folder, old))
    for label, data in seeds:
        digest = hashlib.sha1(data).hexdigest()[:12]
        with open(os.path.join(folder, f"{label}-{digest}"), "wb") as out:
            out.write(data)
    print(f"{target}: {len(seeds)} seeds, {sum(len(d) for _, d in seeds)} bytes")


# ---------------------------------------------------------------- pictures

def read_bmp24(path):
    """Pixels of one of the generator's 24-bit pictures, top row first, as (r, g, b)."""
    data = open(path, "rb").read()
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    bits = struct.unpack_from("<H", data, 28)[0]
    assert bits == 24, path
    row_bytes = (width * 3 + 3) // 4 * 4
    rows = []
    for stored in range(abs(height)):
        start = offset + stored * row_bytes
        rows.append([(data[start + 3 * x + 2], data[start + 3 * x + 1], data[start + 3 * x])
                     for x in range(width)])
    return rows[::-1] if height > 0 else rows


def crop(rows, left, top, width, height):
    return [row[left:left + width] for row in rows[top:top + height]]


def palette_of(rows, size):
    """The most frequent colours, at most `size`, and each pixel's nearest one."""
    counts = {}
    for row in rows:
        for p in row:
            counts[p] = counts.get(p, 0) + 1
    colours = sorted(counts, key=lambda c: -counts[c])[:size]
    while len(colours) < 2:
        colours.append((255, 255, 255))

    def nearest(p):
        return min(range(len(colours)), key=lambda i: sum((a - b) ** 2 for a, b in zip(p, colours[i])))
    return colours, [[nearest(p) for p in row] for row in rows]


def pack_row(values, bits):
    out = bytearray()
    if bits >= 8:
        for v in values:
            out += v.to_bytes(bits // 8, "little")
    else:
        per_byte = 8 // bits
        for i in range(0, len(values), per_byte):
            byte = 0
            for j, v in enumerate(values[i:i + per_byte]):
                byte |= v << (8 - bits * (j + 1))
            out.append(byte)
    while len(out) % 4:
        out.append(0)
    return bytes(out)


def rle_rows(indexes, bits):
    """A run-length stream: runs of equal values, literals for the rest."""
    out = bytearray()
    for row in reversed(indexes):  # bottom-up
        x = 0
        while x < len(row):
            run = 1
            while x + run < len(row) and row[x + run] == row[x] and run < 255:
                run += 1
            if run >= 3 or x + run == len(row):
                out += bytes([run, row[x] if bits == 8 else row[x] << 4 | row[x]])
                x += run
                continue
            literal = row[x:x + min(len(row) - x, 8)]
            if len(literal) < 3:  # a literal needs three or more; take short pieces as runs
                out += bytes([1, row[x] if bits == 8 else row[x] << 4 | row[x]])
                x += 1
                continue
            out += bytes([0, len(literal)])
            if bits == 8:
                payload = bytes(literal)
            else:
                payload = bytes((literal[i] << 4) | (literal[i + 1] if i + 1 < len(literal) else 0)
                                for i in range(0, len(literal), 2))
            out += payload + (b"\0" if len(payload) % 2 else b"")
            x += len(literal)
        out += b"\0\0"
    out += b"\0\1"
    return bytes(out)


def bmp(rows, bits, compression=0, top_down=False, info_size=40, masks=None, rle=None):
    """A Windows bitmap file of the picture in the given storage."""
    height, width = len(rows), len(rows[0])
    table = b""
    if bits <= 8:
        colours, indexes = palette_of(rows, 1 << bits)
        entry = (lambda c: bytes([c[2], c[1], c[0]])) if info_size == 12 else (
            lambda c: bytes([c[2], c[1], c[0], 0]))
        table = b"".join(entry(c) for c in colours)
        stored = [indexes[i] for i in (range(height) if top_down else reversed(range(height)))]
        pixels = rle_rows(indexes, bits) if rle else b"".join(pack_row(r, bits) for r in stored)
    else:
        order = range(height) if top_down else reversed(range(height))
        data = bytearray()
        for i in order:
            values = []
            for r, g, b in rows[i]:
                if bits == 16 and masks:  # 5-6-5
                    values.append((r >> 3) << 11 | (g >> 2) << 5 | b >> 3)
                elif bits == 16:  # 5-5-5
                    values.append((r >> 3) << 10 | (g >> 3) << 5 | b >> 3)
                elif bits == 24:
                    values.append(r << 16 | g << 8 | b)
                else:
                    values.append(r << 16 | g << 8 | b)
            data += pack_row(values, bits)
        pixels = bytes(data)
    extra = b"".join(struct.pack("<I", m) for m in masks) if masks and info_size == 40 else b""
    offset = 14 + info_size + len(extra) + len(table)
    if info_size == 12:
        info = struct.pack("<IHHHH", 12, width, height, 1, bits)
    else:
        info = struct.pack("<IiiHHIIiiII", info_size, width, -height if top_down else height, 1, bits,
                           compression, len(pixels), 2835, 2835, len(table) // 4, 0)
        if info_size > 40:
            inside = b"".join(struct.pack("<I", m) for m in (masks or [])) if masks else b""
            info += inside + b"\0" * (info_size - 40 - len(inside))
    head = b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset)
    return head + info + extra + table + pixels


def bitmap_seeds(data):
    seeds = []
    for name in ["Z0.bmp", "Distance.bmp", "best.bmp", "Previous.bmp"]:
        seeds.append((f"gen-{os.path.splitext(name)[0]}", open(os.path.join(data, "gfx", name), "rb").read()))
    boom = crop(read_bmp24(os.path.join(data, "gfx", "boom0.bmp")), 40, 30, 13, 9)
    tacho = crop(read_bmp24(os.path.join(data, "gfx", "Tacho.bmp")), 20, 20, 11, 7)
    seeds += [
        ("rgb24", bmp(boom, 24)),
        ("rgb24-topdown", bmp(boom, 24, top_down=True)),
        ("rgb32", bmp(tacho, 32)),
        ("rgb32-fields-v4", bmp(tacho, 32, compression=3, info_size=108,
                                masks=[0xFF0000, 0x00FF00, 0x0000FF, 0])),
        ("rgb16-565", bmp(boom, 16, compression=3, masks=[0xF800, 0x07E0, 0x001F])),
        ("rgb16-555", bmp(tacho, 16)),
        ("index8", bmp(boom, 8)),
        ("index8-core", bmp(tacho, 8, info_size=12)),
        ("index8-rle", bmp(boom, 8, compression=1, rle=True)),
        ("index4", bmp(tacho, 4)),
        ("index4-rle", bmp(boom, 4, compression=2, rle=True)),
        ("index1", bmp(boom, 1)),
        ("index1-topdown", bmp(tacho, 1, top_down=True)),
    ]
    return seeds


# ---------------------------------------------------------------- INI files

def ini_seeds(data):
    demo = open(os.path.join(data, "track", "demo.ini"), "rb").read()
    crlf = demo.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")
    seeds = []
    # The race record file, when a race of the build's autopilot left one.
    last = os.path.join(data, "track", "last.ini")
    if os.path.exists(last):
        seeds.append(("gen-last", open(last, "rb").read()))
    return seeds + [
        ("gen-demo", demo),
        ("demo-crlf", crlf),
        ("demo-bom-no-last-newline", b"\xef\xbb\xbf" + demo.rstrip(b"\n")),
        ("hand-kinds-of-line", b"; a comment\n  [ Track ]  \nName = \"Demo\"\nlaps=3\n\n"
                               b"[track]\nlaps=9\n[Times]\n= no key\nnot a key\n 'a'='b'\n[Times]\nCp1=12\n"),
        ("hand-empty", b""),
    ]


# ---------------------------------------------------------------- ghosts

def ghost_seeds(data):
    with open(os.path.join(data, "track", "demo.ghost"), "rb") as f:
        lines = f.read().split(b"\n")
    start = b"\n".join(lines[:3] + [b"poses 36"] + lines[4:40]) + b"\n"
    return [
        ("gen-demo-start", start),
        ("hand-crlf", b"plinor-ghost 1\r\ntrack Box\r\nstep-ms 20\r\nposes 2\r\n0 262144 2047 50\r\n5 6 7 8\r\n"),
        ("hand-cut", b"plinor-ghost 1\ntrack Demo\nstep-ms 50\nposes 3\n0 0 0 0\n"),
    ]


# ------------------------------------------------ best times, ghost choice, best lap

def player_files(game, data):
    """What the game itself keeps in a player's folder after the autopilot's race
    of the demo track (the golden run's keys) with G pressed twice: the best
    times, the best lap's ghost and the ghosts' choice; empty without the game."""
    if not (game and os.access(game, os.X_OK)):
        return {}
    golden = os.path.join(ROOT, "tests", "golden", "autopilot_race")
    with tempfile.TemporaryDirectory() as tmp:
        keys = os.path.join(tmp, "keys")
        with open(os.path.join(golden, "input.txt")) as race, open(keys, "w") as out:
            out.write(race.read())
            out.write("66000 down G\n66030 up G\n66100 down G\n66130 up G\n")
        player = os.path.join(tmp, "player")
        subprocess.run([game, "--headless", "--data", data, "--run-ms", "66250", "--input", keys,
                        "--best-times", player], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        files = {}
        for name in ["best/demo.ini", "best/demo.ghost", "ghosts.ini"]:
            path = os.path.join(player, *name.split("/"))
            if os.path.exists(path):
                files[name] = open(path, "rb").read()
        return files


def best_times_seeds(files):
    seeds = [
        ("hand-foreign", b"[Allg]\nEnerM=1000\n"),
        ("hand-cut", b"[Plinor]\nFormat=1\nTrack=Fuzz\n[Best]\nRace=6235\nLap=1480\n[Checkpoints]\nL0C0=0\n"),
        ("hand-empty", b""),
    ]
    if "best/demo.ini" in files:
        # The game's own file, renamed to the track the target reads.
        seeds.append(("gen-autopilot", re.sub(rb"(?m)^Track=.*$", b"Track=Fuzz", files["best/demo.ini"])))
    return seeds


def ghost_choice_seeds(files):
    seeds = [
        ("hand-both-crlf", b"[Ghosts]\r\nShow=Both\r\n"),
        ("hand-other", b"[Ghosts]\nShow=all\n"),
        ("hand-more", b"; mine\n[Other]\nShow=rival\n[ghosts]\n show = best \n[Ghosts]\nShow=off\n"),
        ("hand-empty", b""),
    ]
    if "ghosts.ini" in files:
        seeds.append(("gen-autopilot", files["ghosts.ini"]))
    return seeds


def options_file_seeds():
    return [
        ("hand-all", b"[Options]\nSmooth=on\nCountdown=off\nTrackName=on\nVolume=7\nMute=off\nGhosts=both\n"
                     b"Scale=2\nFullscreen=off\nLanguage=en\n"),
        ("hand-crlf-case", b"[options]\r\n volume = 10 \r\nGHOSTS=Rival\r\nSmooth=ON\r\n"),
        ("hand-out-of-range", b"[Options]\nVolume=11\nScale=0\n"),
        ("hand-other", b"; mine\n[Keys]\nThrottle=Up\n[Options]\nMine=yes\nLanguage=fr\n"),
        ("hand-empty", b""),
    ]


def ghost_draw_seeds(data, files):
    seeds = ghost_seeds(data)
    if "best/demo.ghost" in files:
        lines = files["best/demo.ghost"].split(b"\n")
        seeds.append(("gen-best-lap-start", b"\n".join(lines[:3] + [b"poses 60"] + lines[4:64]) + b"\n"))
    return seeds


# ---------------------------------------------------------------- numbers

def strtoint_seeds():
    texts = ["0", "12", " 12", "   -5", "+7", "-0", "007", "2147483647", "-2147483648", "2147483648",
             "-2147483649", "99999999999", "$1F", "x1f", "X1F", "0x10", "0X10", "-$10", "$FFFFFFFF",
             "$100000000", "$000000001", "", " ", "-", "+", "$", "0x", "12 ", "1 2", "\t1", "--1", "1e3",
             "0x1G", "+-1"]
    return [(f"text{i:02d}", t.encode()) for i, t in enumerate(texts)]


# ---------------------------------------------------------------- track maps

def track_seeds(data):
    """Two lengths (a boundary and a distance from it, or a length of its own)
    and the start of the generator's colour map as the pattern the files repeat."""
    pattern = open(os.path.join(data, "Track", "DemoG.bmp"), "rb").read()[:1078 + 58]

    def near(boundary, distance):  # boundaries: 0, 54, 1078, half the map, whole file
        return bytes([boundary]) + struct.pack("<h", distance)

    def length(n):
        return bytes([0x80 | (n >> 16) & 0x7F, (n >> 8) & 0xFF, n & 0xFF])
    whole = near(4, 0)
    return [
        ("whole-whole", whole + whole + pattern),
        ("whole-longer", near(4, 3) + near(4, 100) + pattern),
        ("empty-colour", near(0, 0) + whole + pattern),
        ("table-cut", near(1, 500) + whole + pattern),
        ("no-map", near(2, 0) + whole + pattern),
        ("colour-one-short", near(4, -1) + whole + pattern),
        ("height-one-short", whole + near(4, -1) + pattern),
        ("height-header-only", whole + near(2, -1) + pattern),
        ("half-half", near(3, 17) + near(3, -17) + pattern[:300]),
        ("lengths-of-their-own", length(54) + length(600000) + pattern[:64]),
        ("no-pattern", whole + whole),
    ]


# ---------------------------------------------------------------- input files

def input_seeds():
    return [
        ("hold-left", b"# hold Left for a second\n\n0 down Left\n1000 up Left\n1200 close\n"),
        ("modifiers", b"0 down Shift\n10 down X\n700 up Shift\n800 up X\n"),
        ("crlf-names", b"5 down Enter\r\n5 up enter\r\n40 down PageUp\r\n90 up PGUP\r\n100 down F12\r\n"),
        ("menu", b"100 down Down\n150 up Down\n200 down Return\n250 up Return\n  300   down   Space\n"),
        ("bad-time", b"0 down Up\n-5 up Up\n"),
        ("bad-order", b"50 down Up\n40 up Up\n"),
        ("bad-key", b"0 down Nothing\n"),
        ("close-extra", b"0 close now\n"),
        ("large-time", b"1099511627775 down Y\n1099511627776 up Y\n"),
    ]


# ---------------------------------------------------------------- replay files

# ---------------------------------------------------------------- track descriptions

def track_description_seeds():
    full = (b"# every statement\n"
            b"name Hills_2\nlaps 5\nheading -90.5\nwidth 48\nwalls 10\nstripes 30\n\n"
            b"straight 480 close width 60\nright 130 90\nleft 120.5 50 width 32\nstraight 300 close\n"
            b"right 130 220\nfinish 70\nstart 35.5\ncheckpoints 100 200 300 400 500 600 700\n"
            b"boost 341 24\nboost 500 30 -20 -4\njump 1640 20 104 138\nrefill 86 250 12.5\n"
            b"drain 2900 45 -24 -6\ntheme snow\nseed 4294967295\nsky evening 0\nlakes 0\n")
    return [
        ("full", full),
        ("small-crlf", b"\xef\xbb\xbfname Loop\r\nstraight 200\r\nright 60 180 # half\r\n"
                       b"straight 200\r\nright 60 180\r\nsky morning 80"),
        ("bad-close", b"name A\nstraight 10 close\nleft 50 90\nstraight 20\n"),
        ("bad-numbers", b"name A\nlaps 2.0\nstraight 1e3 width 0x10\nboost 10 5 12 -12\n"),
        ("twice", b"name A\ntheme desert\njump 1 2 3 4\njump 5 6 7 8\nname B\n"),
    ]


def track_layout_seeds():
    """Whole descriptions for the builder: the shipped tracks, the track page's box,
    an oval that closes by itself, a pad too narrow for the racing line, and
    closing straights three degrees apart behind a thousand straights."""
    seeds = []
    for name in sorted(os.listdir(os.path.join(ROOT, "tracks"))):
        if name.endswith(".track"):
            seeds.append((name[:-len(".track")], open(os.path.join(ROOT, "tracks", name), "rb").read()))
    box = (b"name Box\nlaps 3\nstraight 400 close\nright 100 90\nstraight 300 close\nright 100 90\n"
           b"straight 400\nright 100 90\nstraight 300\nright 100 90\nfinish 64\nstart 40\n"
           b"checkpoints 100 300 600 900 1300 1500 1700\nboost 550 24\njump 1000 20 100 140\n"
           b"theme desert\nsky evening 20\n")
    seeds.append(("box", box))
    seeds.append(("oval", b"name Oval\nstraight 500\nright 150 180\nstraight 500\nright 150 180\n"))
    seeds.append(("narrow-pad", box + b"boost 1100 24 -1 1\n"))
    seeds.append(("drain-and-pad", box + b"drain 1400 40 -20 0\nboost 1460 24 -20 -4\n"))
    seeds.append(("parallel", b"name P\nstraight 10 close\nleft 8 90\n" + b"straight 2000\n" * 1000 +
                  b"left 8 93\nstraight 10 close\nleft 8 177\n"))
    seeds.append(("parallel-short", b"name P\nwidth 16\nstraight 10 close\nleft 30 90\n" + b"straight 100\n" * 4 +
                  b"left 30 93\nstraight 10 close\nleft 30 177\n"))
    return seeds


def replay_seeds(data, game):
    seeds = [
        ("window-box", b"plinor-replay 1.0.0 window\n50 tick Painting\n50 tick Timer1\n# a box\n"
                       b"60 down Enter Alt\n70 up Enter\n100 tick menu\n100 clock 43200100\n"),
        ("pad", b"plinor-replay 1.0.0 headless\n0 pad-down A\n20 pad-up A\n30 pad-down TriggerRight\n"
                b"40 pad-up StickLeft\n50 close\n"),
        ("modifiers", b"plinor-replay 0.9 headless\r\n5 down PageUp Shift+Ctrl+Alt\r\n9 up Y Ctrl\r\n"),
        ("bad-order", b"plinor-replay 1.0.0 window\n50 tick Zaehler\n40 tick Zaehler\n"),
        ("bad-header", b"plinor-replay 1.0.0\n0 close\n"),
        ("bad-clock", b"plinor-replay 1.0.0 window\n0 clock 86400000\n"),
        ("data-line", b"plinor-replay 1.0.0 headless\ndata Mesa-2 0123456789abcdef\n50 tick Timer1\n60 close\n"),
        ("bad-data-line", b"plinor-replay 1.0.0 window\n50 tick Timer1\ndata demo 0123456789abcdef\n"),
    ]
    if game and os.access(game, os.X_OK):
        with tempfile.TemporaryDirectory() as tmp:
            keys = os.path.join(tmp, "keys")
            with open(keys, "w") as out:
                out.write("100 down Enter\n150 up Enter\n300 down Up\n500 down Left\n560 up Left\n")
            record = os.path.join(tmp, "run.txt")
            subprocess.run([game, "--headless", "--data", data, "--run-ms", "700", "--input", keys,
                            "--record", record], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            seeds.append(("recorded", open(record, "rb").read()))
    return seeds


# ---------------------------------------------------------------- game states

def state_seeds(data, game):
    seeds = [
        ("empty-object", b"{}"),
        ("few", b'{"PosX": 512, "PosY": -3, "Angle": 2147483647}'),
        ("frame-buffer", b'{"Dib": {"Width": 320, "Height": 240}}'),
        ("wrong-type", b'{"PosX": "512"}'),
        ("unicode", b'{"TrackName": "K\\u00e4se \\ud83d\\ude00 \\"x\\""}'),
        ("texts", b'{"TrackName": "\\u004desa_2", "GapText": "0420", "RaceTimeText": "01.02.30",'
                  b' "LapTimes": ["", "00.59.90", "", "", "", "", "", "", "99.59.90"]}'),
        ("out-of-folder", b'{"TrackName": "../../victim/profile.sh\\u0000\\n[Evil]"}'),
        ("not-object", b"[1, 2.5e3, true, null]"),
    ]
    if game and os.access(game, os.X_OK):
        with tempfile.TemporaryDirectory() as tmp:
            for label, extra in [("dump-title", []), ("dump-race", ["--input", os.path.join(tmp, "keys")])]:
                with open(os.path.join(tmp, "keys"), "w") as keys:
                    keys.write("100 down Enter\n150 up Enter\n900 down Up\n")
                out = os.path.join(tmp, label + ".json")
                subprocess.run([game, "--headless", "--data", data, "--run-ms", "2000", "--state", out] + extra,
                               check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                seeds.append((label, open(out, "rb").read()))
    return seeds


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--data", default=os.path.join(ROOT, "build", "data"))
    parser.add_argument("--game", default=os.path.join(ROOT, "build", "plinor"))
    args = parser.parse_args()
    write_seeds("bitmap", bitmap_seeds(args.data))
    write_seeds("inifile", ini_seeds(args.data))
    write_seeds("strtoint", strtoint_seeds())
    write_seeds("ghost", ghost_seeds(args.data))
    write_seeds("track_maps", track_seeds(args.data))
    write_seeds("input_script", input_seeds())
    write_seeds("state_load", state_seeds(args.data, args.game))
    write_seeds("replay", replay_seeds(args.data, args.game))
    write_seeds("track_description", track_description_seeds())
    write_seeds("track_layout", track_layout_seeds())
    files = player_files(args.game, args.data)
    write_seeds("best_times", best_times_seeds(files))
    write_seeds("ghost_choice", ghost_choice_seeds(files))
    write_seeds("ghost_draw", ghost_draw_seeds(args.data, files))
    write_seeds("options_file", options_file_seeds())


if __name__ == "__main__":
    main()
