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
             stretch of the title screen (its attract camera) and of a race with
             the vehicle standing, in % of one core; beside it the same from the
             scheduler's count in nanoseconds (/proc/PID/task/*/schedstat), which
             clock ticks can miss for a program that runs in short bursts, the
             X server's, the frames the window got per second (counted by the X
             server's DAMAGE extension) and the program's processor time per
             frame. Once in a window of the frame's own size (x1), once in
             desktop fullscreen on the whole screen (--fullscreen, under a
             window manager started for it: openbox), where the frame shows at
             the largest whole scale that fits (x4 on 1920 x 1080).

usage: measure_window.py PLINOR DATA_COPY [--seconds N] [--starts N] [--xserver PID] [-- GAME_ARGS...]
The data folder is written to (the record file on close): pass a copy.
GAME_ARGS go to every start of the game (e.g. an option whose cost is to be seen).
--starts 0 leaves the start-up series out.
"""
import argparse
import ctypes
import ctypes.util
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
        self.x.XFlush.argtypes = [ctypes.c_void_p]
        self.x.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.width = self.x.XDisplayWidth(self.display, 0)
        self.height = self.x.XDisplayHeight(self.display, 0)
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


class FrameCounter:
    """Counts the frames drawn into a window: the X server reports the window
    damaged (XDamageReportNonEmpty) once after each repair, and the repair
    follows each report at once, so every frame put on the window is one report."""

    REPORT_NON_EMPTY = 3

    def __init__(self, screen, window):
        self.screen = screen
        lib = ctypes.CDLL(ctypes.util.find_library("Xdamage") or "libXdamage.so.1")
        lib.XDamageQueryExtension.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                              ctypes.POINTER(ctypes.c_int)]
        lib.XDamageCreate.restype = ctypes.c_ulong
        lib.XDamageCreate.argtypes = [ctypes.c_void_p, xwin.Window, ctypes.c_int]
        lib.XDamageSubtract.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong]
        lib.XDamageDestroy.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        event_base, error_base = ctypes.c_int(), ctypes.c_int()
        if not lib.XDamageQueryExtension(screen.display, ctypes.byref(event_base), ctypes.byref(error_base)):
            raise SystemExit("measure: the X server has no DAMAGE extension to count frames with")
        self.lib, self.notify = lib, event_base.value  # XDamageNotify is the extension's first event
        self.damage = lib.XDamageCreate(screen.display, window, self.REPORT_NON_EMPTY)
        screen.x.XSync(screen.display, 0)

    def count(self, seconds):
        """The frames drawn in the next `seconds` seconds."""
        x, display = self.screen.x, self.screen.display
        self.lib.XDamageSubtract(display, self.damage, 0, 0)
        x.XSync(display, 0)
        event = xwin.Event()
        while x.XPending(display):  # reports from before the stretch
            x.XNextEvent(display, ctypes.byref(event))
        frames, end = 0, time.monotonic() + seconds
        while True:
            while x.XPending(display):
                x.XNextEvent(display, ctypes.byref(event))
                if event.type == self.notify:
                    frames += 1
                    self.lib.XDamageSubtract(display, self.damage, 0, 0)
                    x.XFlush(display)
            left = end - time.monotonic()
            if left <= 0:
                return frames
            select.select([self.screen.fd], [], [], left)

    def close(self):
        self.lib.XDamageDestroy(self.screen.display, self.damage)
        self.screen.x.XSync(self.screen.display, 0)


def sample(pictures, layers, step):
    """{window point: colour} of every step-th pixel the pictures, drawn in this order, cover."""
    return dict(sorted(frame.composite(pictures, layers).items())[::step])


def scaled(expected, left, top, scale):
    """The sample as a frame at (left, top), `scale` times its size, shows it: each
    frame pixel's colour at the middle of its block."""
    return {(left + scale * x + scale // 2, top + scale * y + scale // 2): colour
            for (x, y), colour in expected.items()}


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


def game_window(game, timeout):
    """The game's own window (not a window manager's frame around it), once shown."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(game.pid)],
                               capture_output=True, text=True).stdout.split()
        if found:
            return int(found[-1])
        time.sleep(0.05)
    return None


def start_game(args, screen, extra=()):
    game = subprocess.Popen([args.plinor, "--data", args.data, *args.game_args, *extra])
    window = game_window(game, 20)
    if window is None:
        game.kill()
        raise SystemExit("measure: no window")
    return game, window


def measure_start(args, screen, title, label, env):
    times, shown_times, cpus = [], [], []
    for run in range(args.starts + 1):  # the first start warms the disk cache and is not counted
        t0 = time.perf_counter()
        game = subprocess.Popen([args.plinor, "--data", args.data, *args.game_args], env=env)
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


def cpu_share(pid, seconds, xserver, counter):
    """% of one core: from utime + stime (clock ticks), from the scheduler's
    nanoseconds, and the X server's from utime + stime; the frames per second;
    the program's processor time per frame in ms, from the scheduler's count."""
    before, ns_before = cpu_ticks(pid), run_ns(pid)
    xbefore, t0 = cpu_ticks(xserver) if xserver else 0, time.monotonic()
    frames = counter.count(seconds)  # the stretch measured, not a wait for a state
    used, ns_used = cpu_ticks(pid) - before, run_ns(pid) - ns_before
    xused = (cpu_ticks(xserver) - xbefore) if xserver else 0
    wall = time.monotonic() - t0
    per_frame = ns_used / 1e6 / frames if frames else float("nan")
    return 100 * used / TICKS / wall, 100 * ns_used / 1e9 / wall, 100 * xused / TICKS / wall, frames / wall, per_frame


def print_share(what, args, figures):
    share, exact, xshare, rate, per_frame = figures
    print(f"cpu {what}: {share:.2f} % of one core over {args.seconds:g} s; scheduler's count {exact:.2f} %; "
          f"X server {xshare:.2f} %; {rate:.1f} frames/s, {per_frame:.3f} ms per frame")


def measure_cpu(args, screen, title, race, setup, extra, scale):
    """The title screen and a race, the frame `scale` times its size at its place on the window."""
    game, window = start_game(args, screen, extra)
    if scale > 1:
        left, top = (screen.width - 320 * scale) // 2, (screen.height - 240 * scale) // 2
        title, race = scaled(title, left, top, scale), scaled(race, left, top, scale)
    if not wait_for(screen, window, title, 20):
        raise SystemExit(f"measure: the title screen did not show {setup}")
    counter = FrameCounter(screen, window)
    print_share(f"title screen {setup}", args, cpu_share(game.pid, args.seconds, args.xserver, counter))
    subprocess.run(["xdotool", "windowfocus", "--sync", str(window)], check=True)
    subprocess.run(["xdotool", "keydown", "Return"], check=True)
    found = wait_for(screen, window, race, 10)
    subprocess.run(["xdotool", "keyup", "Return"], check=True)
    if not found:
        raise SystemExit(f"measure: the race did not start {setup}")
    print_share(f"race, vehicle standing, {setup}", args, cpu_share(game.pid, args.seconds, args.xserver, counter))
    counter.close()
    close_window(window, game)


def start_window_manager():
    """openbox, once it manages windows (it announces itself on the root window)."""
    manager = subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    end = time.monotonic() + 30
    while time.monotonic() < end:
        check = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True, text=True)
        if "window id" in check.stdout:
            return manager
        time.sleep(0.1)
    manager.kill()
    raise SystemExit("measure: openbox did not start")


def main():
    argv = sys.argv[1:]
    game_args = argv[argv.index("--") + 1:] if "--" in argv else []
    argv = argv[:argv.index("--")] if "--" in argv else argv
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("plinor")
    parser.add_argument("data")
    parser.add_argument("--seconds", type=float, default=30)
    parser.add_argument("--starts", type=int, default=7)
    parser.add_argument("--xserver", type=int, default=0)
    args = parser.parse_args(argv)
    args.game_args = game_args
    pictures = frame.Pictures(os.path.join(args.data, "gfx"))
    title = sample(pictures, "Plinor.bmp@40,5", 7)
    race = sample(pictures, "Schatten.bmp@131,210+Player.bmp@117,180", 3)
    with open("/proc/loadavg") as load:
        print(f"load average before: {' '.join(load.read().split()[:3])} on {os.cpu_count()} cores")
    if game_args:
        print(f"the game started with: {' '.join(game_args)}")
    screen = Screen()
    if args.starts > 0:
        measure_start(args, screen, title, "as started here", None)
        if "DBUS_SESSION_BUS_ADDRESS" not in os.environ:
            # Without a session bus, SDL's start asks libdbus for one, which forks to
            # launch one; a desktop session has its bus, so this series is nearer to it.
            env = dict(os.environ, DBUS_SESSION_BUS_ADDRESS="disabled:")
            measure_start(args, screen, title, "with no session bus to look for", env)
    measure_cpu(args, screen, title, race, "at x1", [], 1)
    manager = start_window_manager()
    try:
        scale = min(screen.width // 320, screen.height // 240)
        measure_cpu(args, screen, title, race, f"in fullscreen on {screen.width} x {screen.height} (x{scale})",
                    ["--fullscreen"], scale)
    finally:
        manager.terminate()
        manager.wait()


if __name__ == "__main__":
    main()
