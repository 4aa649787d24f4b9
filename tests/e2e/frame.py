#!/usr/bin/env python3
"""Looks at what the game's window shows, for the end-to-end tests.

A capture is an xwd dump of the window; its top-left 320 x 240 pixels are the
frame. Pictures are the 24-bit BMPs of the data folder, drawn as the game draws
them: the colour of the bottom-left pixel is left out.

  frame.py check CAPTURE GFX CHECK...
      Exit 0 when every check holds, else 1 with a line per failed check.
  frame.py wait WINDOW TIMEOUT GFX SAVE CHECK...
      Captures the window again and again until every check holds (exit 0, the
      capture kept in SAVE) or TIMEOUT seconds have passed (exit 1, the failed
      checks of the last capture printed, the capture kept in SAVE).
  frame.py scaled CAPTURE X Y SCALE GFX CHECK...
      CAPTURE is the whole screen with the frame at (X, Y), every frame pixel a
      SCALE x SCALE block, black all around (fullscreen); exit 0 when that holds
      and every check holds on the frame, else 1 with a line per fault.
  frame.py centred CAPTURE GFX CHECK...
      CAPTURE is a window or the whole screen, which must show the frame at the
      largest whole scale that fits it, centred (an odd pixel over goes right
      and down), black around; exit 0 when that holds and every check holds on
      the frame, else 1 with a line per fault. Prints the place it looked at.
  frame.py clock CAPTURE GFX
      Prints the race clock read from the digit pictures at (80, 37), as
      hundredths of a second.

Checks:
  shows:A.bmp@X,Y+B.bmp@X,Y...  the pictures, drawn in this order, are there:
                                 every pixel one of them covers has the colour
                                 of the last one drawn over it.
  lacks:A.bmp@X,Y...            not so (some covered pixel differs).
  dial                          the dial at (0, 0), olive needle pixels allowed over it.
  needle-standing               olive needle pixels on the dial, all within 5 pixels of
                                its left edge, as when the vehicle stands.
  needle-moved:X                an olive needle pixel on the dial at X or further right.
  bar                           the energy bar's frame rows at x 80..179, y 11..17, with
                                some energy in it.
  colour:R,G,B                  some pixel of the window has this colour.
  colour-at:X,Y,R,G,B           the pixel at (X, Y) has this colour.
"""
import os
import struct
import subprocess
import sys
import time

OLIVE = (128, 128, 0)


class Capture:
    """An xwd dump in ZPixmap format with true colour."""

    def __init__(self, data):
        header = struct.unpack(">25I", data[:100])
        (header_size, _, pixmap_format, _, width, height, _, byte_order, _, _, _, bits_per_pixel,
         bytes_per_line, _, red_mask, green_mask, blue_mask, _, _, ncolors) = header[:20]
        if pixmap_format != 2 or bits_per_pixel not in (24, 32):
            raise ValueError(f"unexpected xwd format {pixmap_format}, {bits_per_pixel} bits")
        self.width, self.height = width, height
        self.data = data
        self._start = header_size + ncolors * 12
        self._line = bytes_per_line
        self._step = bits_per_pixel // 8
        self._order = "little" if byte_order == 0 else "big"
        self._masks = [(m, (m & -m).bit_length() - 1) for m in (red_mask, green_mask, blue_mask)]

    def rgb(self, x, y):
        at = self._start + y * self._line + x * self._step
        value = int.from_bytes(self.data[at:at + self._step], self._order)
        return tuple((value & mask) >> shift for mask, shift in self._masks)


class ScaledFrame:
    """The frame inside a capture of the whole screen, where it is shown at
    (x, y) with every frame pixel a scale x scale block: reads as a capture of
    the frame itself. faults() lists what does not fit that: screen pixels
    outside the frame that are not black, blocks that are not of one colour."""

    def __init__(self, capture, x, y, scale, width=320, height=240):
        self.capture, self.x, self.y, self.scale = capture, x, y, scale
        self.width, self.height = width, height

    def rgb(self, x, y):
        return self.capture.rgb(self.x + x * self.scale, self.y + y * self.scale)

    def faults(self):
        c, s = self.capture, self.scale
        right, bottom = self.x + self.width * s, self.y + self.height * s
        if right > c.width or bottom > c.height:
            return [f"a frame at ({self.x},{self.y}) x{s} does not fit the {c.width} x {c.height} screen"]
        found = []
        for y in range(0, c.height, 4):
            for x in range(0, c.width, 4):
                inside = self.x <= x < right and self.y <= y < bottom
                if not inside and c.rgb(x, y) != (0, 0, 0):
                    found.append(f"({x},{y}) outside the frame is {c.rgb(x, y)}, not black")
                    return found
        for fy in range(self.height):
            for fx in range(self.width):
                colour = self.rgb(fx, fy)
                for dy in range(s):
                    for dx in range(s):
                        if c.rgb(self.x + fx * s + dx, self.y + fy * s + dy) != colour:
                            found.append(f"frame pixel ({fx},{fy}) is not one {s} x {s} block of one colour")
                            return found
        return found


class Picture:
    """A 24-bit BMP: its size, pixels and which of them are drawn."""

    def __init__(self, path):
        data = open(path, "rb").read()
        if data[:2] != b"BM":
            raise ValueError(f"{path} is no BMP")
        offset = struct.unpack_from("<I", data, 10)[0]
        width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
        if bits != 24:
            raise ValueError(f"{path} has {bits} bits per pixel")
        bottom_up = height > 0
        self.width, self.height = width, abs(height)
        stride = (width * 3 + 3) // 4 * 4
        self.pixels = []
        for row in range(self.height):
            stored = self.height - 1 - row if bottom_up else row
            base = offset + stored * stride
            self.pixels.append([(data[base + 3 * x + 2], data[base + 3 * x + 1], data[base + 3 * x])
                                for x in range(width)])
        transparent = self.pixels[self.height - 1][0]
        self.opaque = [(x, y) for y in range(self.height) for x in range(width)
                       if self.pixels[y][x] != transparent]


class Pictures:
    def __init__(self, folder):
        self.folder = folder
        self._loaded = {}

    def __getitem__(self, name):
        if name not in self._loaded:
            self._loaded[name] = Picture(os.path.join(self.folder, name))
        return self._loaded[name]


def composite(pictures, layers):
    """{(x, y): colour} of the pixels the pictures cover, the last drawn on top."""
    expected = {}
    for layer in layers.split("+"):
        name, place = layer.split("@")
        left, top = (int(v) for v in place.split(","))
        picture = pictures[name]
        for x, y in picture.opaque:
            expected[(left + x, top + y)] = picture.pixels[y][x]
    return expected


def differences(capture, expected):
    return [(p, c, capture.rgb(*p)) for p, c in sorted(expected.items()) if capture.rgb(*p) != c]


def dial_needle(capture, pictures):
    """The olive pixels of the capture over the dial's drawn, non-olive pixels, and
    the dial's pixels that show neither the dial nor the needle."""
    dial = pictures["Tacho.bmp"]
    needle, wrong = [], []
    for x, y in dial.opaque:
        shown, drawn = capture.rgb(x, y), dial.pixels[y][x]
        if shown == OLIVE and drawn != OLIVE:
            needle.append((x, y))
        elif shown != drawn:
            wrong.append(((x, y), drawn, shown))
    return needle, wrong


def bar_faults(capture):
    rows = {11: [(0, 0, 0)], 17: [(0, 0, 0)], 14: [(255, 255, 255)],
            12: [(128, 128, 128), (128, 64, 0)], 16: [(128, 128, 128), (128, 64, 0)],
            13: [(192, 192, 192), (255, 128, 0)], 15: [(192, 192, 192), (255, 128, 0)]}
    faults = [f"({x},{y}) is {capture.rgb(x, y)}" for y, allowed in rows.items()
              for x in range(80, 180) if capture.rgb(x, y) not in allowed]
    if capture.rgb(80, 13) != (255, 128, 0):
        faults.append(f"no energy: (80,13) is {capture.rgb(80, 13)}")
    return faults


def failure(capture, pictures, check):
    """None when the check holds, else why not."""
    kind, _, argument = check.partition(":")
    if kind == "shows":
        wrong = differences(capture, composite(pictures, argument))
        return f"{len(wrong)} pixels differ, first {wrong[:3]}" if wrong else None
    if kind == "lacks":
        return "shown exactly" if not differences(capture, composite(pictures, argument)) else None
    if kind == "dial":
        wrong = dial_needle(capture, pictures)[1]
        return f"{len(wrong)} pixels differ, first {wrong[:3]}" if wrong else None
    if kind == "needle-standing":
        needle = dial_needle(capture, pictures)[0]
        if not needle:
            return "no needle pixels"
        far = [p for p in needle if p[0] > 5]
        return f"needle pixels away from the left edge: {far[:5]}" if far else None
    if kind == "needle-moved":
        needle = dial_needle(capture, pictures)[0]
        rightmost = max((p[0] for p in needle), default=None)
        return None if rightmost is not None and rightmost >= int(argument) else \
            f"needle reaches x {rightmost}, not {argument}"
    if kind == "bar":
        faults = bar_faults(capture)
        return f"{len(faults)} faults, first {faults[:3]}" if faults else None
    if kind == "colour":
        want = tuple(int(v) for v in argument.split(","))
        found = any(capture.rgb(x, y) == want for y in range(capture.height) for x in range(capture.width))
        return None if found else "no such pixel"
    if kind == "colour-at":
        x, y, *want = (int(v) for v in argument.split(","))
        if x >= capture.width or y >= capture.height:
            return f"the window is only {capture.width} x {capture.height}"
        shown = capture.rgb(x, y)
        return None if shown == tuple(want) else f"it is {shown}"
    raise SystemExit(f"frame.py: unknown check {check}")


def failures(capture, pictures, checks):
    return [f"{check}: {why}" for check in checks
            for why in [failure(capture, pictures, check)] if why]


def read_clock(capture, pictures):
    """The race clock MM.SS.hh in hundredths, from the glyph every 10 pixels at (80, 37)."""
    glyphs = {str(d): pictures[f"Z{d}.bmp"] for d in range(10)}
    glyphs["."] = pictures["Z10.bmp"]
    text = ""
    for i in range(8):
        left = 80 + 10 * i
        matching = [(len(p.opaque), c) for c, p in glyphs.items()
                    if all(capture.rgb(left + x, 37 + y) == p.pixels[y][x] for x, y in p.opaque)]
        if not matching:
            raise SystemExit(f"frame.py: glyph {i} of the clock is no digit picture")
        text += max(matching)[1]  # of pictures that all fit, the one that covers most
    if text[2] != "." or text[5] != ".":
        raise SystemExit(f"frame.py: the clock reads {text}")
    return (int(text[0:2]) * 60 + int(text[3:5])) * 100 + int(text[6:8])


def capture_window(window):
    return Capture(subprocess.run(["xwd", "-silent", "-id", window], check=True,
                                  stdout=subprocess.PIPE).stdout)


def main(args):
    if args[:1] in (["check"], ["wait"]) and len(args) < (4 if args[0] == "check" else 6):
        raise SystemExit("frame.py: no check given\n" + __doc__)
    if args[0:1] == ["check"]:
        capture = Capture(open(args[1], "rb").read())
        failed = failures(capture, Pictures(args[2]), args[3:])
    elif args[0:1] == ["wait"]:
        window, timeout, pictures, save = args[1], float(args[2]), Pictures(args[3]), args[4]
        end = time.monotonic() + timeout
        while True:
            capture = capture_window(window)
            failed = failures(capture, pictures, args[5:])
            if not failed or time.monotonic() > end:
                break
            time.sleep(0.02)  # a breath between captures; the loop waits for the frame, not for this
        with open(save, "wb") as out:
            out.write(capture.data)
    elif args[0:1] == ["scaled"] and len(args) >= 6:
        # scaled CAPTURE X Y SCALE GFX CHECK...: the frame at (X, Y), SCALE times
        # larger, black around it, and the checks on the frame it shows.
        frame = ScaledFrame(Capture(open(args[1], "rb").read()), int(args[2]), int(args[3]), int(args[4]))
        failed = frame.faults() or failures(frame, Pictures(args[5]), args[6:])
    elif args[0:1] == ["centred"] and len(args) >= 3:
        # centred CAPTURE GFX CHECK...: the frame as large as fits, in the middle.
        capture = Capture(open(args[1], "rb").read())
        scale = min(capture.width // 320, capture.height // 240)
        x, y = (capture.width - 320 * scale) // 2, (capture.height - 240 * scale) // 2
        print(f"{capture.width} x {capture.height}: the frame at ({x},{y}) x{scale}")
        if scale < 1:
            failed = [f"a {capture.width} x {capture.height} capture is smaller than the frame"]
        else:
            frame = ScaledFrame(capture, x, y, scale)
            failed = frame.faults() or failures(frame, Pictures(args[2]), args[3:])
    elif len(args) == 3 and args[0] == "clock":
        print(read_clock(Capture(open(args[1], "rb").read()), Pictures(args[2])))
        return 0
    else:
        raise SystemExit(__doc__)
    for line in failed:
        print(line)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
