#!/usr/bin/env python3
"""Figures of the game at its real window, measured from outside the program;
scripts/measure_window.sh runs it under a private Xvfb. Prints:

  start-up   the time from starting the program until its first finished frame
             (the title picture complete at its place) is on the window, for
             several starts on a warm disk: every start, the smallest and the
             median; when the window was shown; and the processor time the
             program had used by then. Without a session bus in the environment
             (as under a bare Xvfb), a second series tells libdbus not to look
             for one.
  cpu        the program's processor use (user + system, /proc/PID/stat) over a
             stretch of the title screen and of a race with the vehicle standing,
             in % of one core; beside it the same from the scheduler's count in
             nanoseconds (/proc/PID/task/*/schedstat), which clock ticks can
             miss for a program that runs in short bursts, and the X server's.

usage: measure_window.py PLINOR DATA_COPY [--seconds N] [--starts N] [--xserver PID]
The data folder is written to (the record file on close): pass a copy.
"""
import argparse
import ctypes
import os
import select
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import frame  # noqa: E402  (the pictures as the tests read them)
import xwin  # noqa: E402  (libX11 through ctypes)

TICKS = os.sysconf("SC_CLK_TCK")
Z_PIXMAP = 2


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


class Screen:
    """One connection to the X server: window events and pixels."""

    def __init__(self):
        self.x = xwin.load_xlib()
        self.display = xwin.open_display(self.x)
        self.x.XGetImage.restype = ctypes.POINTER(XImage)
        self.x.XGetImage.argtypes = [ctypes.c_void_p, xwin.Window, ctypes.c_int, ctypes.c_int,
                                     ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x.XGetPixel.restype = ctypes.c_ulong
        self.x.XGetPixel.argtypes = [ctypes.POINTER(XImage), ctypes.c_int, ctypes.c_int]
        self.x.XDestroyImage.argtypes = [ctypes.POINTER(XImage)]
        self.x.XPending.argtypes = [ctypes.c_void_p]
        self.x.XConnectionNumber.argtypes = [ctypes.c_void_p]
        root = self.x.XDefaultRootWindow(self.display)
        self.x.XSelectInput(self.display, root, xwin.SUBSTRUCTURE_NOTIFY_MASK)
        self.x.XSync(self.display, 0)
        self.fd = self.x.XConnectionNumber(self.display)

    def next_map(self, timeout):
        """The id of the next top-level window mapped, or None after timeout seconds."""
        end = time.monotonic() + timeout
        event = xwin.Event()
        while True:
            while self.x.XPending(self.display):
                self.x.XNextEvent(self.display, ctypes.byref(event))
                if event.type == xwin.MAP_NOTIFY:
                    return event.sub.window
            left = end - time.monotonic()
            if left <= 0:
                return None
            select.select([self.fd], [], [], left)

    def pixels(self, window, points):
        """The colours (r, g, b) at the given window points, read in one request."""
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        left, top = min(xs), min(ys)
        image = self.x.XGetImage(self.display, window, left, top, max(xs) - left + 1,
                                 max(ys) - top + 1, ~0 & 0xFFFFFFFF, Z_PIXMAP)
        if not image:
            return None
        try:
            values = [self.x.XGetPixel(image, x - left, y - top) for x, y in points]
        finally:
            self.x.XDestroyImage(image)
        return [((v >> 16) & 255, (v >> 8) & 255, v & 255) for v in values]


def sample(pictures, layers, step):
    """{window point: colour} of every step-th pixel the pictures, drawn in this order, cover."""
    return dict(sorted(frame.composite(pictures, layers).items())[::step])


def shows(screen, window, expected):
    points = list(expected)
    got = screen.pixels(window, points)
    return got is not None and all(g == expected[p] for g, p in zip(got, points))


def wait_for(screen, window, expected, timeout, pause=0.002):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if shows(screen, window, expected):
            return True
        time.sleep(pause)
    return False


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime, stime (fields 14 and 15)


def close_window(window, game):
    xwin.close(window)
    try:
        game.wait(10)
    except subprocess.TimeoutExpired:
        game.kill()
        game.wait()
        raise SystemExit("measure: the game did not end on the close request")


def start_game(args, screen):
    game = subprocess.Popen([args.plinor, "--data", args.data])
    window = screen.next_map(10)
    if window is None:
        game.kill()
        raise SystemExit("measure: no window")
    return game, window


def measure_start(args, screen, title, label, env):
    times, shown_times, cpus = [], [], []
    for run in range(args.starts + 1):  # the first start warms the disk cache and is not counted
        t0 = time.perf_counter()
        game = subprocess.Popen([args.plinor, "--data", args.data], env=env)
        window = screen.next_map(10)
        shown = (time.perf_counter() - t0) * 1000
        if window is None or not wait_for(screen, window, title, 10, pause=0.001):
            game.kill()
            raise SystemExit("measure: the title screen did not show")
        elapsed = (time.perf_counter() - t0) * 1000
        cpu = cpu_ticks(game.pid) * 1000 / TICKS
        close_window(window, game)
        if run == 0:
            continue
        times.append(elapsed)
        shown_times.append(shown)
        cpus.append(cpu)
        print(f"start-up {label} {run}: window shown after {shown:.0f} ms, first frame after {elapsed:.0f} ms, "
              f"processor time by then {cpu:.0f} ms")
    print(f"start-up {label}: first frame after {min(times):.0f} ms at best, {statistics.median(times):.0f} ms "
          f"median (goal under 100 ms); window shown after {statistics.median(shown_times):.0f} ms median; "
          f"processor time median {statistics.median(cpus):.0f} ms")


def run_ns(pid):
    """Time on a processor in nanoseconds, all threads, from the scheduler's own count."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/schedstat") as stat:
            total += int(stat.read().split()[0])
    return total


def cpu_share(pid, seconds, xserver):
    """% of one core: from utime + stime (clock ticks), from the scheduler's
    nanoseconds, and the X server's from utime + stime."""
    before, ns_before = cpu_ticks(pid), run_ns(pid)
    xbefore, t0 = cpu_ticks(xserver) if xserver else 0, time.monotonic()
    time.sleep(seconds)  # the stretch measured, not a wait for a state
    used, ns_used = cpu_ticks(pid) - before, run_ns(pid) - ns_before
    xused = (cpu_ticks(xserver) - xbefore) if xserver else 0
    wall = time.monotonic() - t0
    return 100 * used / TICKS / wall, 100 * ns_used / 1e9 / wall, 100 * xused / TICKS / wall


def measure_cpu(args, screen, title, race):
    game, window = start_game(args, screen)
    if not wait_for(screen, window, title, 10):
        raise SystemExit("measure: the title screen did not show")
    share, exact, xshare = cpu_share(game.pid, args.seconds, args.xserver)
    print(f"cpu title screen: {share:.2f} % of one core over {args.seconds} s (goal under 2 %); "
          f"scheduler's count {exact:.2f} %; X server {xshare:.2f} %")
    subprocess.run(["xdotool", "windowfocus", "--sync", str(window)], check=True)
    subprocess.run(["xdotool", "keydown", "Return"], check=True)
    found = wait_for(screen, window, race, 10)
    subprocess.run(["xdotool", "keyup", "Return"], check=True)
    if not found:
        raise SystemExit("measure: the race did not start")
    share, exact, xshare = cpu_share(game.pid, args.seconds, args.xserver)
    print(f"cpu race, vehicle standing: {share:.2f} % of one core over {args.seconds} s (goal under 2 %); "
          f"scheduler's count {exact:.2f} %; X server {xshare:.2f} %")
    close_window(window, game)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("plinor")
    parser.add_argument("data")
    parser.add_argument("--seconds", type=float, default=30)
    parser.add_argument("--starts", type=int, default=7)
    parser.add_argument("--xserver", type=int, default=0)
    args = parser.parse_args()
    pictures = frame.Pictures(os.path.join(args.data, "gfx"))
    title = sample(pictures, "Plinor.bmp@40,5", 7)
    race = sample(pictures, "Schatten.bmp@131,210+Player.bmp@117,180", 3)
    with open("/proc/loadavg") as load:
        print(f"load average before: {' '.join(load.read().split()[:3])} on {os.cpu_count()} cores")
    screen = Screen()
    measure_start(args, screen, title, "as started here", None)
    if "DBUS_SESSION_BUS_ADDRESS" not in os.environ:
        # Without a session bus, SDL's start asks libdbus for one, which forks to
        # launch one; a desktop session has its bus, so this series is nearer to it.
        env = dict(os.environ, DBUS_SESSION_BUS_ADDRESS="disabled:")
        measure_start(args, screen, title, "with no session bus to look for", env)
    measure_cpu(args, screen, title, race)


if __name__ == "__main__":
    main()
