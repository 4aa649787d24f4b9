#!/usr/bin/env python3
"""Plays the web build in headless Chromium and checks it against the desktop game.

  web_page.py PLINOR DATA WEB OUT

PLINOR is the desktop program (for the headless runs to compare with), DATA its
data folder, WEB the built page's folder (scripts/build-web.sh), OUT a folder for
the screenshots and figures. The page is served on 127.0.0.1 only; Chromium is
driven through its DevTools protocol over a WebSocket of our own (standard
library only). Exit 0 when every check holds; each fault is one line.
"""
import base64
import functools
import gzip
import http.server
import json
import os
import re
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
import urllib.request

PLINOR, DATA, WEB, OUT = sys.argv[1:5]
faults = []


def check(ok, what):
    print(("ok    " if ok else "FAULT ") + what, flush=True)
    if not ok:
        faults.append(what)


def fnv64(rgb):
    """The game's frame checksum (FNV-1a 64 over red, green, blue), written by this test."""
    h = 0xCBF29CE484222325
    for b in rgb:
        h = ((h ^ b) * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
    return "%016x" % h


# ---- the page's server: loopback only, the built folder as it is ----

class Quiet(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".data": "application/octet-stream", ".js": "text/javascript"}

    def log_message(self, *args):
        pass

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")  # every load comes cold
        super().end_headers()


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=WEB))
threading.Thread(target=server.serve_forever, daemon=True).start()
BASE = "http://127.0.0.1:%d/" % server.server_address[1]


# ---- the DevTools protocol over a WebSocket ----

class DevTools:
    def __init__(self, ws_url):
        u = urllib.parse.urlparse(ws_url)
        self.sock = socket.create_connection((u.hostname, u.port), timeout=60)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall(("GET %s HTTP/1.1\r\nHost: %s:%d\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                           "Sec-WebSocket-Key: %s\r\nSec-WebSocket-Version: 13\r\n\r\n"
                           % (u.path, u.hostname, u.port, key)).encode())
        head = b""
        while b"\r\n\r\n" not in head:
            head += self.sock.recv(1)
        if b" 101 " not in head.split(b"\r\n")[0]:
            raise RuntimeError("no WebSocket: " + head.decode(errors="replace"))
        self.next_id = 0
        self.events = []

    def _send(self, text):
        data = text.encode()
        mask = os.urandom(4)
        n = len(data)
        head = bytes([0x81]) + (bytes([0x80 | n]) if n < 126 else
                                bytes([0x80 | 126]) + struct.pack(">H", n) if n < 65536 else
                                bytes([0x80 | 127]) + struct.pack(">Q", n))
        self.sock.sendall(head + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(data)))

    def _exact(self, n):
        out = b""
        while len(out) < n:
            part = self.sock.recv(n - len(out))
            if not part:
                raise RuntimeError("DevTools closed the connection")
            out += part
        return out

    def _receive(self):
        message = b""
        while True:
            b0, b1 = self._exact(2)
            n = b1 & 0x7F
            if n == 126:
                n = struct.unpack(">H", self._exact(2))[0]
            elif n == 127:
                n = struct.unpack(">Q", self._exact(8))[0]
            message += self._exact(n)
            if b0 & 0x80:
                return json.loads(message)

    def call(self, method, **params):
        self.next_id += 1
        self._send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            m = self._receive()
            if m.get("id") == self.next_id:
                if "error" in m:
                    raise RuntimeError("%s: %s" % (method, m["error"]))
                return m.get("result", {})
            self.events.append(m)

    def js(self, expression):
        r = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in r:
            raise RuntimeError("page: " + json.dumps(r["exceptionDetails"])[:400])
        return r["result"].get("value")

    def wait(self, expression, seconds, what):
        end = time.time() + seconds
        while time.time() < end:
            if self.js(expression):
                return True
            time.sleep(0.05)
        check(False, "%s within %d s" % (what, seconds))
        return False

    def key(self, code, down):
        keys = {"Enter": ("Enter", 13), "ArrowUp": ("ArrowUp", 38), "Escape": ("Escape", 27)}
        name, vk = keys[code]
        self.call("Input.dispatchKeyEvent", type="rawKeyDown" if down else "keyUp", code=code, key=name,
                  windowsVirtualKeyCode=vk)

    def open(self, query):
        self.call("Page.navigate", url=BASE + "index.html" + query)
        self.wait("typeof plinorPage !== 'undefined' && document.readyState === 'complete'", 20, "the page loads")

    def shot(self, name):
        png = base64.b64decode(self.call("Page.captureScreenshot", format="png")["data"])
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(png)


def start_chromium(profile):
    browser = shutil.which("chromium") or "/usr/bin/chromium"
    proc = subprocess.Popen([browser, "--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
                             "--remote-debugging-address=127.0.0.1", "--remote-debugging-port=0",
                             "--user-data-dir=" + profile, "--window-size=1000,760",
                             "--autoplay-policy=no-user-gesture-required", "about:blank"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    for line in proc.stderr:
        m = re.search(r"DevTools listening on ws://[^:]+:(\d+)/", line)
        if m:
            threading.Thread(target=lambda: [None for _ in proc.stderr], daemon=True).start()
            port = int(m.group(1))
            pages = json.load(urllib.request.urlopen("http://127.0.0.1:%d/json" % port))
            page = next(p for p in pages if p["type"] == "page")
            return proc, DevTools(page["webSocketDebuggerUrl"])
    raise RuntimeError("chromium did not start")


def native_frames(tmp, name, *args):
    out = os.path.join(tmp, name)
    subprocess.run([PLINOR, "--headless", "--data", DATA, "--frames", out, *args], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(out) as f:
        return [line.split() for line in f]


def page_frames(dev):
    text = dev.js("new TextDecoder().decode(FS.readFile('/tmp/frames.txt'))")
    return [line.split() for line in text.splitlines()]


# The canvas's pixels and the page's frame count, read in one turn of the page.
READ_CANVAS = """(() => {
  const c = document.getElementById('screen');
  const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  let s = '';
  for (let i = 0; i < d.length; i += 4) s += String.fromCharCode(d[i], d[i + 1], d[i + 2]);
  let shown = '';
  try { shown = new TextDecoder().decode(FS.readFile('/tmp/frames.txt')); } catch (e) {}
  return {rgb: btoa(s), shown, width: c.width, height: c.height};
})()"""

STATE = "(() => { const p = Module.ccall('plinor_state_file', 'string', [], []); " \
        "return JSON.parse(new TextDecoder().decode(FS.readFile(p))); })()"


def main():
    os.makedirs(OUT, exist_ok=True)
    tmp = tempfile.mkdtemp(prefix="plinor-web.")
    proc, dev = start_chromium(os.path.join(tmp, "profile"))
    try:
        dev.call("Page.enable")
        dev.call("Runtime.enable")
        figures = {}

        # The title: the canvas holds the desktop's frame of the same moment.
        navigated = time.time()
        dev.open("?frames=1")
        dev.wait("plinorPage.firstFrameMs >= 0", 20, "a first frame")
        figures["first_frame_ms"] = dev.js("plinorPage.firstFrameMs")
        dev.wait("plinorPage.stepFrames >= 40", 20, "40 title frames")
        canvas = dev.js(READ_CANVAS)
        shown = [line.split() for line in canvas["shown"].splitlines()]
        native = native_frames(tmp, "title.txt", "--run-ms", "10000")
        n = len(shown)
        seen = fnv64(base64.b64decode(canvas["rgb"]))
        check(canvas["width"] == 320 and canvas["height"] == 240, "the canvas is 320 x 240")
        check(n > 0 and shown[n - 1][1] == seen, "the canvas shows the page's last frame (%d)" % n)
        check(n <= len(native) and native[n - 1][1] == seen,
              "title frame %d on the canvas is the desktop's frame %d (%s)" % (n, n, seen))
        # The page shows a frame at the first animation frame after its tick: never before.
        check(n <= len(native) and int(shown[n - 1][0]) >= int(native[n - 1][0]),
              "... not before its moment in the game (page %s ms, desktop %s ms)"
              % (shown[n - 1][0], native[n - 1][0] if n <= len(native) else "?"))
        dev.shot("web-title.png")

        # Enter starts a race; Up held moves the race clock and the vehicle.
        dev.call("Runtime.evaluate", expression="document.getElementById('screen').focus()")
        # Held for a few of the menu's ticks, as a person presses it.
        dev.key("Enter", True)
        time.sleep(0.3)
        dev.key("Enter", False)
        dev.wait("Module.ccall && (" + STATE + ").RaceActive === true", 10, "a race after Enter")
        before = dev.js(STATE)
        dev.key("ArrowUp", True)
        time.sleep(2.5)
        dev.js("plinorPage.stepMs = 0; plinorPage.steps = 0; plinorPage.firstCounted = plinorPage.stepFrames")
        time.sleep(3)
        cost = dev.js("({ms: plinorPage.stepMs, frames: plinorPage.stepFrames - plinorPage.firstCounted})")
        after = dev.js(STATE)
        dev.key("ArrowUp", False)
        clock = [k for k in after if re.fullmatch(r"(?i)racetime|racems|timems|time", k)]
        moved = {k: (before[k], after[k]) for k in ("Speed", "PosX", "PosY") if k in after}
        check(after.get("Speed", 0) > 0 and any(b != a for b, a in moved.values()),
              "held Up drives: %s" % moved)
        changed = sorted(k for k in after if isinstance(after[k], int) and k in before and after[k] > before[k]
                         and re.search(r"(?i)time|clock|zeit|hund|sek|min", k))
        check(bool(changed), "the race clock runs: %s" % changed)
        figures["page_ms_per_frame"] = cost["ms"] / max(cost["frames"], 1)
        dev.shot("web-race.png")
        with open(os.path.join(tmp, "race.json"), "w") as f:
            json.dump(after, f)

        # A saved state: the page's first frames are the desktop's, bit for bit.
        state = json.dumps(after)
        native = native_frames(tmp, "state.txt", "--run-ms", "3000", "--load-state", os.path.join(tmp, "race.json"))
        dev.open("?frames=1&state=" + urllib.parse.quote(state))
        dev.wait("plinorPage.stepFrames >= 12", 20, "12 frames of the loaded state")
        shown = page_frames(dev)[:12]
        print("page   ", " ".join(c[:6] for _, c in shown))
        print("desktop", " ".join(c[:6] for _, c in native[:12]))
        check([c for _, c in shown] == [c for _, c in native[:12]],
              "the first 12 frames after ?state= are the desktop's after --load-state")

        # No such track: the game's own box and its words, never a blank page.
        dev.open("?track=Nope")
        dev.wait("document.getElementById('line').textContent.includes('Keine Strecke Nope')", 20,
                 "the line under the canvas names the missing track")
        canvas = dev.js(READ_CANVAS)
        rgb = base64.b64decode(canvas["rgb"])
        colours = len(set(rgb[i:i + 3] for i in range(0, len(rgb), 3)))
        check(colours >= 3, "the canvas shows a box (%d colours)" % colours)
        dev.shot("web-error.png")

        # Sizes, and the desktop's processor time per race frame for the ratio.
        for name in ("plinor.wasm", "plinor.js", "plinor.data"):
            with open(os.path.join(WEB, name), "rb") as f:
                figures[name + "_gzip"] = len(gzip.compress(f.read(), 9))
        start = os.times()
        frames = native_frames(tmp, "race.txt", "--run-ms", "20000", "--load-state", os.path.join(tmp, "race.json"))
        end = os.times()
        used = (end.children_user - start.children_user) + (end.children_system - start.children_system)
        figures["desktop_ms_per_frame"] = 1000 * used / max(len(frames), 1)
        figures["ratio"] = figures["page_ms_per_frame"] / max(figures["desktop_ms_per_frame"], 1e-9)
        figures["navigated_to_first_frame_s"] = round(time.time() - navigated, 3)
        with open(os.path.join(OUT, "web-figures.json"), "w") as f:
            json.dump(figures, f, indent=1)
        print(json.dumps(figures))
    finally:
        proc.kill()
        proc.wait()
        server.shutdown()
        shutil.rmtree(tmp, ignore_errors=True)
    print("%d passed, %d failed" % (0 if faults else 1, 1 if faults else 0))
    return 1 if faults else 0


sys.exit(main())
