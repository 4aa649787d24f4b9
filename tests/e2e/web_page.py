#!/usr/bin/env python3
"""Plays the web build in headless Chromium and checks it against the desktop game.

  web_page.py PLINOR LOUDNESS DATA WEB OUT

PLINOR is the desktop program (for the headless runs to compare with; its
plinor_track and plinor_bench beside it build a track to drop and time the
desktop's race frame), LOUDNESS
its plinor_loudness tool (how the desktop levels the sounds), DATA its data folder, WEB the built page's folder (scripts/build-web.sh), OUT a folder for
the screenshots and figures. The page is served on 127.0.0.1 only; Chromium is
driven through its DevTools protocol over a WebSocket of our own (standard
library only). Exit 0 when every check holds; each fault is one line.
"""
import base64
import functools
import gzip
import http.server
import json
import math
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
import zlib

PLINOR, LOUDNESS, DATA, WEB, OUT = sys.argv[1:6]
# The desktop build's track builder and frame benchmark, beside the game.
TRACK_TOOL = os.path.join(os.path.dirname(PLINOR), "plinor_track")
BENCH = os.path.join(os.path.dirname(PLINOR), "plinor_bench")
faults = []
checks = []


def check(ok, what):
    print(("ok    " if ok else "FAULT ") + what, flush=True)
    checks.append(what)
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
        keys = {"Enter": ("Enter", 13), "ArrowUp": ("ArrowUp", 38), "Escape": ("Escape", 27), "KeyF": ("f", 70),
                "Space": (" ", 32), "ArrowRight": ("ArrowRight", 39), "KeyM": ("m", 77),
                "ArrowDown": ("ArrowDown", 40)}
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
    # Chromium's sandbox will not start as root; any other user keeps it.
    sandbox = ["--no-sandbox"] if hasattr(os, "geteuid") and os.geteuid() == 0 else []
    proc = subprocess.Popen([browser, "--headless=new", *sandbox, "--disable-gpu", "--no-first-run",
                             # The page is served on this machine: nothing for Chromium to fetch elsewhere.
                             "--disable-background-networking", "--disable-component-update", "--disable-sync",
                             "--disable-quic", "--remote-debugging-address=127.0.0.1", "--remote-debugging-port=0",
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
    """The page's frames file, as lines of words; none when the page has none."""
    text = dev.js("(() => { try { return new TextDecoder().decode(FS.readFile('/tmp/frames.txt')); } "
                  "catch (e) { return ''; } })()")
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


# The game's clock in the tests' pages: a steady 20 ms of game time per
# animation frame, through every timer's due moment as on the desktop's
# headless clock, so that the pages' frames do not hang on how late the
# browser's animation frames come on a loaded machine.
STEADY = "steady=20"


# The game state, or null while the page runs no game.
STATE_OR_NONE = "(() => { const p = Module.ccall('plinor_state_file', 'string', [], []); " \
                "return p ? JSON.parse(new TextDecoder().decode(FS.readFile(p))) : null; })()"


def race_time(state):
    """The race clock in hundredths."""
    return (state["RaceMinutes"] * 60 + state["RaceSeconds"]) * 100 + state["RaceHundredths"]


def page_state(dev):
    return dev.js(STATE)


def olive_needle(rgb):
    """The pixels of the speedometer's needle (olive) in the dial's corner, as (x, y)."""
    return {(x, y) for y in range(60) for x in range(60)
            if rgb[3 * (y * 320 + x):3 * (y * 320 + x) + 3] == bytes([128, 128, 0])}


def shows_results(dev):
    return dev.js("Module.ccall('plinor_shows_results', 'number', [], []) === 1")


def best_times(dev):
    """The best-times files in the player's folder: name and text of each."""
    return dev.js("""(() => { const dir = playerFolder + '/best'; const out = {};
      try { for (const n of FS.readdir(dir)) if (n !== '.' && n !== '..')
        out[n] = new TextDecoder().decode(FS.readFile(dir + '/' + n)); } catch (e) {}
      return out; })()""")


def race_record(dev):
    """The race record the page wrote into the player's folder: its path and text, or None."""
    return dev.js("""(() => {
      const walk = dir => { for (const n of FS.readdir(dir)) { if (n === '.' || n === '..') continue;
        const p = dir + '/' + n; if (FS.isDir(FS.stat(p).mode)) { const f = walk(p); if (f) return f; }
        else if (n === 'last.ini') return p; } return null; };
      try { const p = walk(playerFolder); return p && [p, new TextDecoder().decode(FS.readFile(p))]; }
      catch (e) { return null; } })()""")


def png_rgb(data):
    """Width, height and the red, green, blue bytes of an 8-bit RGB or RGBA PNG without interlace."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, head = 8, b"", None
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            head = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    width, height, depth, colour, _, _, interlace = head
    assert depth == 8 and colour in (2, 6) and interlace == 0, "an unexpected PNG: %s" % (head,)
    bpp = 3 if colour == 2 else 4
    raw, stride, rows, prior = zlib.decompress(idat), width * bpp, [], bytearray(width * bpp)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prior[i], prior[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p_ = a + b - c
                pa, pb, pc = abs(p_ - a), abs(p_ - b), abs(p_ - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prior = line
    pixels = b"".join(rows)
    rgb = b"".join(pixels[i:i + 3] for i in range(0, len(pixels), bpp)) if bpp == 4 else pixels
    return width, height, rgb


def click(dev, element_id):
    """A press of the left button on the middle of a page element, as a person's."""
    box = dev.js("(() => { const r = document.getElementById('%s').getBoundingClientRect(); "
                 "return [r.x + r.width / 2, r.y + r.height / 2]; })()" % element_id)
    for kind in ("mousePressed", "mouseReleased"):
        dev.call("Input.dispatchMouseEvent", type=kind, x=box[0], y=box[1], button="left", clickCount=1)


def native_race_frame_us():
    """The desktop's composed race frame (plinor_bench's BM_RaceFrame), median, in microseconds; None without it."""
    if not os.access(BENCH, os.X_OK):
        return None
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        subprocess.run([BENCH, "--benchmark_filter=^BM_RaceFrame/", "--benchmark_out=" + out.name,
                        "--benchmark_out_format=json"], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        rows = json.load(out)["benchmarks"]
    median = next(r for r in rows if r.get("aggregate_name") == "median")
    return median["cpu_time"] * {"ns": 1e-3, "us": 1.0, "ms": 1e3}[median["time_unit"]]


# A pad of the Gamepad API's standard mapping that the test presses: buttons by
# index (pressed and value), the left stick's axes.
FAKE_PAD = """(() => { window.testPad = {connected: true, mapping: 'standard', axes: [0, 0, 0, 0],
  buttons: Array.from({length: 17}, () => ({pressed: false, value: 0}))};
  Object.defineProperty(navigator, 'getGamepads', {configurable: true, value: () => [window.testPad]});
  return true; })()"""


def pad_button(dev, index, down):
    dev.js("(() => { testPad.buttons[%d] = {pressed: %s, value: %d}; return true; })()"
           % (index, "true" if down else "false", 1 if down else 0))


def steps_pass(dev, count):
    """Waits for `count` more of the game's steps (animation frames)."""
    seen = dev.js("plinorPage.steps")
    dev.wait("plinorPage.steps >= %d" % (seen + count), 20, "%d steps" % count)


# The tab hidden as a browser hides it: document.hidden and its event, and, when
# `frames_stop`, no animation frames until it is shown again (they are held,
# then given). Shown: as a browser shows it again.
HIDE = """((framesStop) => {
  Object.defineProperty(document, 'hidden', {configurable: true, get: () => true});
  if (framesStop) {
    window.heldFrames = [];
    window.ownFrame = window.requestAnimationFrame;
    window.requestAnimationFrame = f => { heldFrames.push(f); return 0; };
  }
  document.dispatchEvent(new Event('visibilitychange'));
  return true; })(%s)"""
SHOW = """(() => {
  delete document.hidden;
  if (window.ownFrame) { window.requestAnimationFrame = ownFrame; delete window.ownFrame; }
  document.dispatchEvent(new Event('visibilitychange'));
  for (const f of window.heldFrames || []) requestAnimationFrame(f);
  window.heldFrames = [];
  return performance.now(); })()"""


def zip_of(files):
    """A zip file's bytes holding {name: bytes}, deflated."""
    import io
    import zipfile
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in files.items():
            z.writestr(name, data)
    return buffer.getvalue()


def raw_zip(entries, listed=None):
    """A zip's bytes made entry by entry, as a hostile one may be: each entry
    a dict of name, packed (its bytes as stored), method, size (the unpacked
    size it says), crc, and `header_of` (the index of an earlier entry whose
    header and bytes it shares). The directory lists the first `listed`
    entries, while the end record counts them all."""
    body, central, offsets = b"", b"", []
    for e in entries:
        name = e["name"].encode()
        if "header_of" in e:
            offsets.append(offsets[e["header_of"]])
        else:
            offsets.append(len(body))
            body += struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, 0, e["method"], 0, 0, e["crc"], len(e["packed"]),
                                e["size"], len(name), 0) + name + e["packed"]
    for e, at in list(zip(entries, offsets))[:listed]:
        name = e["name"].encode()
        central += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, 0, e["method"], 0, 0, e["crc"],
                               len(e["packed"]), e["size"], len(name), 0, 0, 0, 0, 0, at) + name
    return body + central + struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(entries), len(entries), len(central),
                                        len(body), 0)


def deflated(name, data, **more):
    """A raw_zip entry holding `data` deflated."""
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    return dict({"name": name, "packed": packer.compress(data) + packer.flush(), "method": 8, "size": len(data),
                 "crc": zlib.crc32(data)}, **more)


def drop(dev, paths):
    """The files at `paths` dragged onto the canvas and let go there, as from a file manager."""
    box = dev.js("(() => { const r = document.getElementById('screen').getBoundingClientRect(); "
                 "return [r.x + r.width / 2, r.y + r.height / 2]; })()")
    data = {"items": [], "files": paths, "dragOperationsMask": 1}
    for kind in ("dragEnter", "dragOver", "drop"):
        dev.call("Input.dispatchDragEvent", type=kind, x=box[0], y=box[1], data=data)


# Every file the page preloaded under /plinor, as paths below it, sorted.
PAGE_DATA = """(() => { const out = [];
  const walk = (dir, rel) => { for (const n of FS.readdir(dir)) { if (n === '.' || n === '..') continue;
    const p = dir + '/' + n, r = rel ? rel + '/' + n : n;
    if (FS.isDir(FS.stat(p).mode)) walk(p, r); else out.push(r); } };
  walk('/plinor', ''); return out.sort(); })()"""


def data_files(folder):
    """Every file below `folder`, as paths below it, sorted."""
    return sorted(os.path.relpath(os.path.join(d, n), folder).replace(os.sep, "/")
                  for d, _, names in os.walk(folder) for n in names)


def player_file(dev, path):
    """A file of the player's folder as base64, or None."""
    return dev.js("(() => { try { const d = FS.readFile(playerFolder + '/%s'); let s = ''; "
                  "for (let i = 0; i < d.length; i++) s += String.fromCharCode(d[i]); return btoa(s); } "
                  "catch (e) { return null; } })()" % path)

# A loaded main thread: each animation frame first spends 40 ms in a busy
# loop (busy), or the animation frames are asked for only 34 ms after the last
# (throttled), about 20 a second either way, or only 115 ms after it (slow,
# about 8 a second, further apart than the two frames of 20 a second the
# sound is queued ahead at least). The moments of the frames are kept in
# window.frameMoments.
LOAD = """((kind) => {
  window.frameMoments = [];
  window.frameClocks = [];
  const moment = () => { frameMoments.push(performance.now());
                         frameClocks.push(plinorPage.sound ? plinorPage.sound.currentTime : -1); };
  const own = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = kind === 'busy'
    ? f => own(t => { moment(); const end = performance.now() + 40;
                      while (performance.now() < end) {} f(t); })
    : f => setTimeout(() => own(t => { moment(); f(t); }),
                      kind === 'slow' ? 115 : 34);
  return true; })(%s)"""

# Every sound buffer the page starts, heard as Web Audio gets it: where it
# starts and how long it is on the context's clock, the clock then, and its
# loudest sample. Beside it, for playing the page's sound again (REPLAY), each
# buffer's samples, when it stops, and what was asked of the gain it plays
# through; and the moments of the M key's presses (keyMoments).
HEAR = """(() => {
  window.heard = [];
  window.played = [];
  window.keyMoments = [];
  addEventListener("keydown", e => {
    if (e.code === "KeyM") keyMoments.push({perf: performance.now(),
                                            clock: plinorPage.sound ? plinorPage.sound.currentTime : -1});
  }, true);
  window.cuts = [];
  const cut = plinorPage.cutSound;
  plinorPage.cutSound = (...args) => { cuts.push(plinorPage.sound.currentTime); return cut(...args); };
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (when, ...rest) {
    const samples = this.buffer.getChannelData(0);
    let peak = 0;
    for (let i = 0; i < samples.length; i++) peak = Math.max(peak, Math.abs(samples[i]));
    heard.push({when: when || 0, seconds: this.buffer.length / this.buffer.sampleRate,
                now: this.context.currentTime, peak});
    this.played = {when: when || 0, samples: samples.slice(), rate: this.buffer.sampleRate, stop: Infinity,
                   gain: this.gainNode || null};
    played.push(this.played);
    return start.call(this, when, ...rest);
  };
  const stop = AudioBufferSourceNode.prototype.stop;
  AudioBufferSourceNode.prototype.stop = function (when, ...rest) {
    if (this.played) this.played.stop = Math.min(this.played.stop, when || 0);
    return stop.call(this, when, ...rest);
  };
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target, ...rest) {
    if (this instanceof AudioBufferSourceNode && target instanceof GainNode) this.gainNode = target;
    return connect.call(this, target, ...rest);
  };
  const disconnect = AudioNode.prototype.disconnect;
  AudioNode.prototype.disconnect = function (...rest) {
    if (this instanceof GainNode) this.silenced = true;
    return disconnect.call(this, ...rest);
  };
  for (const name of ["setValueAtTime", "linearRampToValueAtTime", "cancelScheduledValues", "cancelAndHoldAtTime"]) {
    const own = AudioParam.prototype[name];
    if (!own) continue;
    AudioParam.prototype[name] = function (...args) {
      (this.asked = this.asked || []).push([name, args]);
      return own.call(this, ...args);
    };
  }
  return true; })()"""

# The sound the page's buffers make from `from` to `to` on the context's
# clock, rendered again by Web Audio itself (an OfflineAudioContext) with the
# gains and stops the page asked for: the buffers that start from `from` on
# (the first of them at `first`).
REPLAY = """((from, to) => {
  const rate = played.length ? played[0].rate : 22050;
  const offline = new OfflineAudioContext(1, Math.ceil((to - from) * rate), rate);
  const at = t => Math.max(t - from, 0);
  let first = to;
  for (const p of played) {
    if (p.when < from - 1e-9 || p.when >= to || (p.gain && p.gain.silenced)) continue;
    first = Math.min(first, p.when);
    const buffer = offline.createBuffer(1, p.samples.length, p.rate);
    buffer.getChannelData(0).set(p.samples);
    const source = offline.createBufferSource();
    source.buffer = buffer;
    const gain = offline.createGain();
    for (const [name, args] of (p.gain && p.gain.gain.asked) || [])
      if (gain.gain[name]) gain.gain[name](...(name.startsWith("cancel") ? [at(args[0])] : [args[0], at(args[1])]));
    source.connect(gain);
    gain.connect(offline.destination);
    source.start(at(p.when));
    if (p.stop !== Infinity) source.stop(at(p.stop));
  }
  return offline.startRendering().then(b => ({rate, first, samples: Array.from(b.getChannelData(0))}));
})(%r, %r)"""


def largest_step(samples):
    return max((abs(b - a) for a, b in zip(samples, samples[1:])), default=0)


def muted_sound(dev, heard, figures):
    """M at 8 frames a second: the sound already queued ahead (a lead of two
    frames or more) is cut where the frame that took the key asks, so what
    reaches the speakers from 40 ms after the cut on is silent, long before the
    queued sound would have ended; the cut fades, its steps no larger than
    those of the race's sound before it. How long after the frame's start the
    sound is silent is a figure: a loaded machine may hold the frame up
    between its start and its cut."""
    key = dev.js("keyMoments[keyMoments.length - 1]")
    moments, clocks = dev.js("frameMoments.slice()"), dev.js("frameClocks.slice()")
    took = next((c for m, c in zip(moments, clocks) if m > key["perf"]), None)
    if took is None or key["clock"] < 0:
        check(False, "M at 8 frames a second: a frame took the key (key at %s)" % key)
        return
    # How far ahead the sound reached around the frame that took the key: how
    # late M would be heard if the queued sound played out.
    queued = [h["when"] + h["seconds"] for h in heard if h["now"] <= took + 1e-6]
    lead_ms = 1000 * (max(queued) - took) if queued else -1
    cut_at = next((c for c in dev.js("cuts.slice()") if c >= took - 1e-6), None)
    if cut_at is None:
        check(False, "M at 8 frames a second: the frame that took the key cut the queued sound")
        return
    out = dev.js(REPLAY % (took - 0.6, took + 0.6))
    rate, samples = out["rate"], out["samples"]
    at = lambda t: int(round((t - (took - 0.6)) * rate))
    loud = [i for i, x in enumerate(samples) if abs(x) >= 0.5 / 32768]
    last_ms = 1000 * (loud[-1] / rate - 0.6) if loud else -1
    after_cut_ms = last_ms - 1000 * (cut_at - took) if loud else -1
    # The race's sound before the key, from just after the first buffer played again.
    before = samples[at(max(took - 0.3, out["first"] + 0.005)):at(took)]
    around = samples[at(took):at(took + 0.1)]
    race_step, cut_step = largest_step(before), largest_step(around)
    figures["mute_queued_ahead_ms"] = lead_ms
    figures["mute_heard_until_ms"] = last_ms
    figures["mute_key_to_frame_ms"] = 1000 * (took - key["clock"])
    figures["mute_frame_to_cut_ms"] = 1000 * (cut_at - took)
    figures["mute_heard_after_cut_ms"] = after_cut_ms
    figures["mute_cut_step"] = cut_step
    figures["mute_race_step"] = race_step
    # The window round the cut holds the race's own sound as well, whose steps
    # vary a little from run to run; a click is a step of several times them
    # (a cut without the fade measured 3.2 times), so half as much again passes.
    check(max(map(abs, before)) > 0.01 and lead_ms > 60 and 0 <= after_cut_ms <= 40 and last_ms < lead_ms
          and cut_step <= 1.5 * race_step,
          "M at 8 frames a second is heard at once: the sound was queued up to %.0f ms ahead around the frame that "
          "took the key (%.0f ms after it), and is silent from %.1f ms after the frame's cut on (%.1f ms after the "
          "frame's start); the largest step around the cut %.4f, the race's before %.4f"
          % (lead_ms, 1000 * (took - key["clock"]), after_cut_ms, last_ms, cut_step, race_step))


def race_heard(dev, query, label, before_keys=lambda: None):
    """The page at `query` racing after Enter on Start, its sound running and
    heard (HEAR); `before_keys` runs once the page listens, before the first key."""
    dev.open(query)
    dev.wait("plinorPage.framesShown > 0", 30, "the page's first frame (%s)" % label)
    dev.js(HEAR)
    before_keys()
    dev.call("Runtime.evaluate", expression="document.getElementById('screen').focus()")
    # The first key: the page makes its AudioContext. Held a while: the
    # title menu reads the keys held at its ticks.
    dev.key("Enter", True)
    time.sleep(0.3)
    dev.key("Enter", False)
    dev.wait("(%s).RaceActive === true" % STATE, 20, "a race after Enter (%s)" % label)
    dev.wait("plinorPage.sound !== null && plinorPage.sound.state === 'running' && heard.length > 0", 10,
             "the page's sound running (%s)" % label)


def sound_under_load(dev, figures):
    """The page's sound on a loaded main thread: every buffer starts where the
    last ended and ahead of the context's clock, for seconds of a race, at 20
    frames a second and at 8; M silences the sound and M again brings it back."""
    # The frames' pace the load gives (its median), with room for a machine
    # that is busy besides: it only shows that the load took.
    for kind, frame_ms in (("busy", (40, 100)), ("throttled", (40, 100)), ("slow", (110, 200))):
        race_heard(dev, "?", kind, lambda: dev.js(LOAD % json.dumps(kind)))
        dev.key("ArrowUp", True)
        dev.js("(() => { heard.length = 0; frameMoments.length = 0; frameClocks.length = 0; return true; })()")
        time.sleep(5)
        dev.key("ArrowUp", False)
        heard = dev.js("heard.slice()")
        moments = dev.js("frameMoments.slice()")
        gaps = [(i, b["when"] - (a["when"] + a["seconds"])) for i, (a, b) in enumerate(zip(heard, heard[1:]), 1)
                if abs(b["when"] - (a["when"] + a["seconds"])) > 1e-6]
        leads = [1000 * (h["when"] - h["now"]) for h in heard]
        covered = heard[-1]["when"] + heard[-1]["seconds"] - heard[0]["when"] if heard else 0
        clock = heard[-1]["now"] - heard[0]["now"] if heard else 0
        intervals = sorted(b - a for a, b in zip(moments, moments[1:]))
        interval_ms = intervals[len(intervals) // 2] if intervals else 0
        longest_ms = intervals[-1] if intervals else 0
        figures["sound_%s_frame_ms" % kind] = interval_ms
        figures["sound_%s_longest_frame_ms" % kind] = longest_ms
        figures["sound_%s_least_lead_ms" % kind] = min(leads) if leads else None
        check(len(heard) >= 30 and clock >= 4 and not gaps and min(leads) > 0 and frame_ms[0] <= interval_ms <= frame_ms[1],
              "on a loaded page (%s, a frame each %.0f ms, the longest %.0f ms) the sound never falls behind: "
              "%d buffers over %.2f s of the clock cover %.2f s, each where the last ended%s, the least lead %.1f ms"
              % (kind, interval_ms, longest_ms, len(heard), clock, covered,
                 "" if not gaps else " but for %d gaps (first before buffer %d: %.1f ms)"
                 % (len(gaps), gaps[0][0], 1000 * gaps[0][1]), min(leads) if leads else -1))

    # M: the mix fades to silence in 10 ms, so the buffers made after the key
    # are silent; M again and the engine is heard again.
    loud = [h["peak"] for h in heard[-10:]]
    levels = []
    for press in range(2):
        dev.key("KeyM", True)
        time.sleep(0.1)
        dev.key("KeyM", False)
        if press == 0:
            cut_heard = dev.js("heard.slice()")
        dev.js("(() => { heard.length = 0; return true; })()")
        time.sleep(1.5)
        levels.append([h["peak"] for h in dev.js("heard.slice()")])
        if press == 0:
            muted_sound(dev, cut_heard, figures)
    muted, again = levels
    check(min(loud) > 0.01 and len(muted) >= 10 and max(muted[2:]) == 0 and len(again) >= 10 and
          min(again[2:]) > 0.01,
          "M silences the sound and M brings it back: loudest sample %.3f, after M %d buffers up to %.3f "
          "(from the third on %.3f), after M again %d buffers from %.3f"
          % (min(loud) if loud else -1, len(muted), max(muted) if muted else -1,
             max(muted[2:]) if len(muted) > 2 else -1, len(again), min(again[2:]) if len(again) > 2 else -1))

    # Time away in a hidden tab is no late frame: shown again (after no
    # animation frames for a second and a half), the sound is queued no
    # further ahead than the page's frames ask, so M and P are heard as soon
    # as before. The page's own frames here come 8 a second (some 120 ms apart):
    # twice that, not the 500 ms of a frame that came a second and a half late.
    # The lead follows the longest wait between the last 40 frames, before the
    # tab was hidden (M's replay above may hold one up) and after it was shown,
    # which a busy machine may stretch: the bound is taken from both.
    before_hiding = dev.js("frameMoments.slice(-41)")
    dev.js(HIDE % "true")
    time.sleep(1.5)
    dev.js("(() => { heard.length = 0; return true; })()")
    dev.js("(() => { frameMoments.length = 0; return true; })()")
    dev.js(SHOW)
    time.sleep(1.5)
    reach = [1000 * (h["when"] + h["seconds"] - h["now"]) for h in dev.js("heard.slice()")]
    after = dev.js("frameMoments.slice()")
    waits = [b - a for a, b in zip(before_hiding, before_hiding[1:])] + [b - a for a, b in zip(after, after[1:])]
    longest = max(waits, default=0)
    figures["shown_again_reach_ms"] = max(reach, default=-1)
    figures["shown_again_longest_frame_ms"] = longest
    check(len(reach) >= 5 and max(reach) <= 2 * longest + 60,
          "shown again after a hidden tab, the sound reaches at most %.0f ms ahead (twice the longest wait between "
          "frames, %.0f ms, and a little; not the 500 ms of the time away): %d buffers reaching up to %.0f ms"
          % (2 * longest + 60, longest, len(reach), max(reach) if reach else -1))


# The files IndexedDB holds for the player's folder, read from the browser's
# store itself (not through the page's file system): path and base64 of each.
IDB_FILES = """new Promise((resolve, reject) => {
  const open = indexedDB.open(playerFolder);
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const db = open.result, out = {};
    if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); resolve(out); return; }
    const cursor = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').openCursor();
    cursor.onerror = () => reject(cursor.error);
    cursor.onsuccess = () => {
      const c = cursor.result;
      if (!c) { db.close(); resolve(out); return; }
      const d = c.value.contents;
      if (d) { let s = ''; for (let i = 0; i < d.length; i++) s += String.fromCharCode(d[i]); out[c.key] = btoa(s); }
      c.continue();
    };
  };
})"""


def volume_sound(dev, figures):
    """?volume=N is the command line's --volume N: the race's sound at 5 is the
    full one 15 dB down (its loudest samples, within what a race on the
    browser's clock varies), at 0 silent; a volume outside 0 to 10 is refused
    with the command line's words."""
    peaks = {}
    for query in ("?", "?volume=5", "?volume=0"):
        race_heard(dev, query, query)
        dev.key("ArrowUp", True)
        time.sleep(3)
        dev.js("(() => { heard.length = 0; return true; })()")
        time.sleep(1)
        dev.key("ArrowUp", False)
        peaks[query] = sorted(h["peak"] for h in dev.js("heard.slice()"))
    full, half, none = (peaks[q] for q in ("?", "?volume=5", "?volume=0"))
    middle = lambda p: p[len(p) // 2] if p else 0
    ratio_db = 20 * math.log10(middle(half) / middle(full)) if middle(half) > 0 and middle(full) > 0 else -999
    figures["volume_5_db"] = ratio_db
    check(len(full) >= 5 and middle(full) > 0.01 and len(half) >= 5 and -17 <= ratio_db <= -13 and len(none) >= 5
          and max(none) == 0,
          "?volume=5 sounds %.1f dB under the full sound (the median of %d and %d buffers' peaks, %.3f and %.3f), "
          "?volume=0 is silent (%d buffers up to %.3f)"
          % (ratio_db, len(half), len(full), middle(half), middle(full), len(none), max(none) if none else -1))
    dev.open("?volume=11")
    refused = dev.wait("document.getElementById('line').textContent.includes(\"--volume expects a number from 0 to "
                       "10, not '11'\")", 20, "the line under the canvas refusing ?volume=11")
    check(refused, "?volume=11 is refused as --volume 11 is")


def in_indexeddb(dev, paths):
    """Whether IndexedDB holds each of the player's files at `paths` (below the
    player's folder) as the page's file system has it."""
    held = dev.js(IDB_FILES)
    return all(player_file(dev, p) is not None and held.get(dev.js("playerFolder") + "/" + p) == player_file(dev, p)
               for p in paths)


# Installed in a page before its scripts: after each animation frame, the
# first moment the race record (a last.ini) is in the page's file system, and
# from then on IndexedDB read every 10 ms until it holds the same bytes; and
# every copy of the file system to IndexedDB (FS.syncfs) counted, with the
# most at one time.
WATCH_RECORD = """(() => {
  const w = window.recordWatch = {seenMs: -1, storedMs: -1, frames: 0, syncs: 0, inFlight: 0, mostInFlight: 0};
  const bytes = d => { let s = ''; for (let i = 0; i < d.length; i++) s += String.fromCharCode(d[i]); return btoa(s); };
  const find = dir => { for (const n of FS.readdir(dir)) { if (n === '.' || n === '..') continue;
    const p = dir + '/' + n; if (FS.isDir(FS.stat(p).mode)) { const f = find(p); if (f) return f; }
    else if (n === 'last.ini') return p; } return null; };
  function poll() {
    const open = indexedDB.open(playerFolder);
    open.onsuccess = () => {
      const db = open.result;
      const get = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').get(w.path);
      get.onsuccess = () => {
        db.close();
        if (get.result && get.result.contents && bytes(get.result.contents) === w.bytes) w.storedMs = performance.now();
        else setTimeout(poll, 10);
      };
      get.onerror = () => { db.close(); setTimeout(poll, 10); };
    };
    open.onerror = () => setTimeout(poll, 10);
  }
  function afterFrame() {
    if (typeof FS === 'undefined' || typeof Module === 'undefined' || !Module.calledRun) return;
    if (!w.wrapped) {
      w.wrapped = true;
      const own = FS.syncfs;
      FS.syncfs = (populate, done) => {
        w.syncs++;
        w.mostInFlight = Math.max(w.mostInFlight, ++w.inFlight);
        return own(populate, error => { w.inFlight--; done(error); });
      };
    }
    w.frames++;
    if (w.seenMs >= 0) return;
    let path = null;
    try { path = find(playerFolder); } catch (e) {}
    if (!path) return;
    w.seenMs = performance.now();
    w.path = path;
    w.bytes = bytes(FS.readFile(path));
    poll();
  }
  const frame = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = f => frame(t => { f(t); afterFrame(); });
})()"""


def main():
    os.makedirs(OUT, exist_ok=True)
    tmp = tempfile.mkdtemp(prefix="plinor-web.")
    proc, dev = start_chromium(os.path.join(tmp, "profile"))
    try:
        dev.call("Page.enable")
        dev.call("Runtime.enable")
        figures = {}

        # The title: every frame the page showed, and the one on the canvas,
        # are the desktop's frames of the same moments, bit for bit.
        dev.open("?frames=1&" + STEADY)
        dev.wait("plinorPage.firstFrameMs >= 0", 20, "a first frame")
        figures["first_frame_ms"] = dev.js("plinorPage.firstFrameMs")

        # The sounds are levelled as the desktop levels them: the same loudness
        # to the last digit and the same samples, at the game's level and 12 LU
        # under it.
        desktop_levels = subprocess.run([LOUDNESS, "--game-sounds", DATA], check=True, capture_output=True,
                                        text=True).stdout.splitlines()
        page_levels = dev.js("Module.ccall('plinor_sound_levels', 'string', [], [])").splitlines()
        for line in page_levels[:3]:
            print("page   ", line)
        differing = [(a, b) for a, b in zip(page_levels, desktop_levels) if a != b]
        measured = [line for line in desktop_levels if re.fullmatch(r"\S+ -?\d[\d.e+-]* [0-9a-f]{16} [0-9a-f]{16}", line)]
        check(len(page_levels) == len(desktop_levels) and not differing and len(measured) == len(desktop_levels) > 0,
              "the page levels its %d sounds as the desktop does, loudness and samples%s"
              % (len(desktop_levels), "" if not differing else ": first differs: page %s, desktop %s" % differing[0]))
        dev.wait("plinorPage.stepFrames >= 40", 60, "40 title frames")
        # The tab's title is the game's name wherever the game is: never the
        # window's caption, which in the title menu reads the camera.
        titles = {"title menu": dev.js("document.title")}
        canvas = dev.js(READ_CANVAS)
        shown = [line.split() for line in canvas["shown"].splitlines()]
        native = native_frames(tmp, "title.txt", "--run-ms", "20000")
        n = len(shown)
        seen = fnv64(base64.b64decode(canvas["rgb"]))
        check(canvas["width"] == 320 and canvas["height"] == 240, "the canvas is 320 x 240")
        check(n >= 40 and shown[n - 1][1] == seen, "the canvas shows the page's last frame (%d)" % n)
        check(n <= len(native) and native[n - 1][1] == seen,
              "title frame %d on the canvas is the desktop's frame %d (%s)" % (n, n, seen))
        first_wrong = next((k for k in range(n) if k >= len(native) or shown[k] != native[k]), None)
        check(first_wrong is None, "the page's %d title frames are the desktop's, moment and pixels%s"
              % (n, "" if first_wrong is None else ": first differs at %d, page %s, desktop %s"
                 % (first_wrong, shown[first_wrong], native[first_wrong] if first_wrong < len(native) else "-")))
        dev.shot("web-title.png")

        # F makes the canvas fill the screen and F again brings the page back;
        # the Screenshot button downloads the canvas's frame as a PNG.
        dev.call("Runtime.evaluate", expression="document.getElementById('screen').focus()")
        dev.key("KeyF", True)
        dev.key("KeyF", False)
        full = dev.wait("document.fullscreenElement === document.getElementById('screen')", 10,
                        "the canvas fullscreen on F")
        dev.key("KeyF", True)
        dev.key("KeyF", False)
        back = dev.wait("document.fullscreenElement === null", 10, "the page back from fullscreen on F")
        check(full and back, "F switches the canvas to fullscreen and back")
        downloads = os.path.join(tmp, "downloads")
        os.makedirs(downloads)
        dev.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads)
        # The canvas held still while the shot is taken, so that it is the frame to compare.
        frozen = dev.js("(() => { plinorPage.frozen = plinorPage.present; "
                        "plinorPage.present = () => {}; return true; })()")
        canvas = dev.js(READ_CANVAS)
        # The page lays itself out again after fullscreen, perhaps a frame after
        # the test saw it leave: a press on where the button stood before then
        # misses it, so the press is made again until the button has had it.
        dev.js("(() => { window.shotPresses = 0; document.getElementById('shot')"
               ".addEventListener('click', () => { window.shotPresses++; }); return true; })()")
        for _ in range(10):
            click(dev, "shot")
            pressed = time.time() + 1
            while time.time() < pressed and not dev.js("window.shotPresses > 0"):
                time.sleep(0.05)
            if dev.js("window.shotPresses > 0"):
                break
        end = time.time() + 20
        names, shot = [], None
        while time.time() < end and shot is None:
            names = [n for n in os.listdir(downloads) if n.endswith(".png")]
            try:
                with open(os.path.join(downloads, names[0]), "rb") as f:
                    shot = png_rgb(f.read())
            except (IndexError, OSError, AssertionError, struct.error, zlib.error, TypeError):
                time.sleep(0.1)  # not there, or not all written yet
        dev.js("plinorPage.present = plinorPage.frozen; true")
        check(frozen and shot is not None and re.fullmatch(r"plinor-\d{8}-\d{6}\.png", names[0]) is not None
              and shot == (320, 240, base64.b64decode(canvas["rgb"])),
              "the Screenshot button downloads the canvas as a PNG: %s" % (names or "nothing"))

        # On the page's own clock, the one a player gets, the title runs too: its
        # moments go forward, never by more than a frame's bounded catch-up and
        # an interval (how far each frame goes is the browser's).
        dev.open("?frames=1")
        dev.wait("plinorPage.stepFrames >= 10", 60, "10 title frames on the page's clock")
        own = page_frames(dev)
        moments = [int(ms) for ms, _ in own]
        steps = [b - a for a, b in zip(moments, moments[1:])]
        check(len(own) >= 10 and all(0 < d <= 250 for d in steps),
              "on the page's clock the title runs, each frame a little later than the last: %s ..." % steps[:8])
        dev.open("?frames=1&" + STEADY)
        dev.wait("plinorPage.stepFrames >= 1", 60, "the title again")

        # Enter starts a race; Up held moves the vehicle, the race clock and the needle.
        dev.call("Runtime.evaluate", expression="document.getElementById('screen').focus()")
        dev.key("Enter", True)
        dev.wait("Module.ccall && (" + STATE + ").RaceActive === true", 20, "a race after Enter")
        dev.key("Enter", False)
        # The race's first frame on the canvas: the dial with its needle at rest.
        end = time.time() + 20
        needle_before = set()
        while not needle_before and time.time() < end:
            needle_before = olive_needle(base64.b64decode(dev.js(READ_CANVAS)["rgb"]))
        before = page_state(dev)
        dev.key("ArrowUp", True)
        dev.js("plinorPage.stepMs = 0; plinorPage.steps = 0; plinorPage.firstCounted = plinorPage.stepFrames")
        # Read as soon as it holds: held much longer, the car runs over the boost
        # pads into the wall at the straight's end and is slow again.
        raced = ("(() => { const s = %s; return s.Speed >= 40 && "
                 "(s.RaceMinutes * 60 + s.RaceSeconds) * 100 + s.RaceHundredths >= %d; })()"
                 % (STATE, race_time(before) + 200))
        dev.wait(raced, 60, "speed 40 and two more seconds of race with Up held")
        cost = dev.js("({ms: plinorPage.stepMs, frames: plinorPage.stepFrames - plinorPage.firstCounted})")
        after = page_state(dev)
        needle_after = olive_needle(base64.b64decode(dev.js(READ_CANVAS)["rgb"]))
        dev.key("ArrowUp", False)
        check(after["Speed"] > before["Speed"] and after["PosX"] != before["PosX"],
              "held Up drives: speed %d -> %d, x %d -> %d" % (before["Speed"], after["Speed"], before["PosX"], after["PosX"]))
        check(race_time(after) >= race_time(before) + 200,
              "the race clock runs: %s -> %s" % (before["RaceTimeText"], after["RaceTimeText"]))
        check(after["Stride"] != before["Stride"] and bool(needle_before) and bool(needle_after)
              and needle_before != needle_after,
              "the needle moves on the canvas (stride %d -> %d, %d -> %d olive pixels)"
              % (before["Stride"], after["Stride"], len(needle_before), len(needle_after)))
        figures["page_ms_per_frame"] = cost["ms"] / max(cost["frames"], 1)
        titles["race"] = dev.js("document.title")
        dev.shot("web-race.png")
        with open(os.path.join(tmp, "race.json"), "w") as f:
            json.dump(after, f)
        # The composed race frame timed in the page as the desktop's frame
        # benchmark times it: five rounds of 1000 frames, the median.
        # The race is as it was once they are timed: the states before and after,
        # read in the same turn of the page, are one.
        rounds = [dev.js("(() => { const before = %s; "
                         "const us = Module.ccall('plinor_race_frame_us', 'number', ['number'], [1000]); "
                         "return [us, before, %s]; })()" % (STATE, STATE)) for _ in range(5)]
        figures["page_race_frame_us"] = sorted(us for us, _, _ in rounds)[2]
        check(all(us > 0 and b["RaceActive"] and b == a for us, b, a in rounds),
              "the race is as it was after its frames were timed in the page")

        # A saved state: the page's first frames are the desktop's, bit for bit.
        state = json.dumps(after)
        native = native_frames(tmp, "state.txt", "--run-ms", "3000", "--load-state", os.path.join(tmp, "race.json"))
        dev.open("?frames=1&%s&state=%s" % (STEADY, urllib.parse.quote(state)))
        dev.wait("plinorPage.stepFrames >= 30", 60, "30 frames of the loaded state")
        shown = page_frames(dev)[:30]
        print("page   ", " ".join(m + ":" + c[:6] for m, c in shown[:8]))
        print("desktop", " ".join(m + ":" + c[:6] for m, c in native[:8]))
        check(len(shown) == 30 and shown == native[:30],
              "the first 30 frames after ?state= are the desktop's after --load-state, moment and pixels")

        # The last lap done: "GAME OVER" in the game's box, closed by Enter, then
        # the results over the race's last frame until Space; the race's record
        # and the track's best times are written, kept in the browser, and there
        # after a reload.
        # (None is there before: looked for on the page of the race still going,
        # since the finishing state's page may end its race in its first frame.)
        check(race_record(dev) is None and best_times(dev) == {}, "no race record nor best times before the race ends")
        finishing = dict(after, Lap=after["LapCount"] + 1)
        watch = dev.call("Page.addScriptToEvaluateOnNewDocument", source=WATCH_RECORD)["identifier"]
        dev.open("?%s&state=%s" % (STEADY, urllib.parse.quote(json.dumps(finishing))))
        boxed = dev.wait("document.getElementById('line').textContent === 'GAME OVER'", 30,
                         "the GAME OVER box")
        boxed_rgb = base64.b64decode(dev.js(READ_CANVAS)["rgb"])
        dev.shot("web-game-over.png")
        dev.call("Runtime.evaluate", expression="document.getElementById('screen').focus()")
        dev.key("Enter", True)
        dev.key("Enter", False)
        closed = dev.wait("document.getElementById('line').textContent !== 'GAME OVER'", 30,
                          "the box closing on Enter")
        check(boxed and closed, "GAME OVER shows in a box and Enter closes it")
        results = dev.wait("Module.ccall('plinor_shows_results', 'number', [], []) === 1", 10,
                           "the results after the box")
        # The results' frame is the one shown, and it stays while the game's
        # steps go on (one each animation frame).
        seen_at = dev.js("plinorPage.steps")
        dev.wait("plinorPage.steps >= %d" % (seen_at + 3), 20, "steps under the results")
        results_rgb = base64.b64decode(dev.js(READ_CANVAS)["rgb"])
        seen_at = dev.js("plinorPage.steps")
        dev.wait("plinorPage.steps >= %d" % (seen_at + 10), 20, "more steps under the results")
        held_rgb = base64.b64decode(dev.js(READ_CANVAS)["rgb"])
        still = shows_results(dev)
        dev.shot("web-results.png")
        check(results and still and results_rgb != boxed_rgb and held_rgb == results_rgb,
              "the results come after the box, over the race's frame, and stay")
        dev.key("Space", True)
        dev.key("Space", False)
        menu = dev.wait("!Module.ccall('plinor_shows_results', 'number', [], []) && (%s).RaceActive === false"
                        % STATE, 10, "the menu after the results on Space")
        seen_at = dev.js("plinorPage.stepFrames")
        dev.wait("plinorPage.stepFrames >= %d" % (seen_at + 10), 20, "menu frames")
        later_rgb = base64.b64decode(dev.js(READ_CANVAS)["rgb"])
        check(menu and later_rgb != results_rgb, "Space leaves the results for the title menu")
        record = race_record(dev)
        check(record is not None and "[" in record[1], "the race's record is written: %s" % (record and record[0]))
        bests = best_times(dev)
        check(len(bests) == 1 and all("[" in text for text in bests.values()),
              "the track's best times are written: %s" % sorted(bests))
        # Kept: a copy to IndexedDB that began after the record was there has ended.
        # The record is in IndexedDB right after the game wrote it, without a
        # copy each frame and with one copy at a time.
        dev.wait("recordWatch.storedMs >= 0", 10, "the race record in IndexedDB")
        watched = dev.js("recordWatch")
        dev.call("Page.removeScriptToEvaluateOnNewDocument", identifier=watch)
        late = watched["storedMs"] - watched["seenMs"]
        figures["record_to_indexeddb_ms"] = late
        check(watched["seenMs"] >= 0 and 0 <= late <= 300 and watched["mostInFlight"] == 1
              and 1 <= watched["syncs"] <= 6 and watched["frames"] >= 30,
              "the race record is in IndexedDB %.0f ms after the frame that wrote it; %d copies to IndexedDB "
              "in %d frames, at most %d at a time" % (late, watched["syncs"], watched["frames"], watched["mostInFlight"]))
        # No write, no copy: a race goes on without one.
        dev.js("(() => { recordWatch.syncs = 0; recordWatch.frames = 0; return true; })()")
        dev.key("Enter", True)
        time.sleep(0.3)
        dev.key("Enter", False)
        dev.wait("(%s).RaceActive === true" % STATE, 20, "a race after Enter")
        time.sleep(2)
        idle = dev.js("recordWatch")
        check(idle["syncs"] == 0 and idle["frames"] >= 20,
              "a race that writes nothing copies nothing to IndexedDB: %d copies in %d frames"
              % (idle["syncs"], idle["frames"]))
        check(in_indexeddb(dev, [record[0][len(dev.js("playerFolder")) + 1:]] + ["best/" + n for n in bests]),
              "the race record and the best times are in IndexedDB as in the page's file system")
        dev.open("?" + STEADY)
        dev.wait("plinorPage.framesShown > 0", 30, "the reloaded page's first frame")
        again = race_record(dev)
        check(record is not None and again == record, "the race record is there after a reload")
        check(bests != {} and best_times(dev) == bests, "the best times are there after a reload")

        # Exit in the title menu ends the game: the page says so and how to play
        # again, and Enter starts a fresh game, the title menu as at start-up
        # (the desktop's first title frames again), the player's folder kept;
        # Exit again, and a click on the picture does the same.
        dev.open("?frames=1&" + STEADY)
        dev.wait("plinorPage.stepFrames >= 5", 30, "the title's first frames")
        dev.call("Runtime.evaluate", expression="document.getElementById('screen').focus()")
        title_native = native_frames(tmp, "title-again.txt", "--run-ms", "3000")
        frames_held = ("(() => { try { return new TextDecoder().decode(FS.readFile('/tmp/frames.txt')).trim()"
                       ".split('\\n').length; } catch (e) { return 0; } })()")
        for how in ("Enter", "a click"):
            for code, lit in (("ArrowDown", "ShowOptionsSel"), ("ArrowDown", "ShowExitSel")):
                dev.key(code, True)
                dev.wait("(%s || {}).%s === true" % (STATE_OR_NONE, lit), 10, "%s lit on Down" % lit)
                dev.key(code, False)
            dev.key("Enter", True)
            ended = dev.wait("document.getElementById('line').textContent.includes('The game has ended')", 10,
                             "the line that the game has ended")
            dev.key("Enter", False)
            frames_then = dev.js("plinorPage.framesShown")
            time.sleep(0.5)
            stopped = dev.js("plinorPage.framesShown") == frames_then and dev.js(
                "Module.ccall('plinor_state_file', 'string', [], [])") == ""
            said = dev.js("document.getElementById('line').textContent")
            if how == "Enter":
                dev.shot("web-ended.png")
                dev.key("Enter", True)
                dev.key("Enter", False)
            else:
                click(dev, "screen")
            dev.wait(frames_held + " >= 20", 30, "20 frames of the fresh game after %s" % how)
            fresh = page_frames(dev)[:20]
            state = dev.js(STATE_OR_NONE)
            check(ended and stopped and "Enter or a click" in said and fresh == title_native[:20]
                  and state is not None and state["ShowStartSel"] and not state["RaceActive"]
                  and race_record(dev) == record and best_times(dev) == bests,
                  "Exit in the title menu ends the game with a line that says so (%s), and %s starts a fresh game: "
                  "its first 20 frames are the desktop's title frames, the race record and best times kept"
                  % (said, how))

        # A saved state the game refuses: the page says why and starts nothing
        # of it, and Enter then starts the game without it. One whose track
        # name climbs out of the player's folder writes nothing there.
        track_files = ("(async () => Object.keys(await %s).filter(k => k.startsWith(playerFolder + '/track/')))()"
                       % IDB_FILES)
        for name, bad, told in (("an unknown variable", {"NoSuchVariable": 1}, "unknown variable 'NoSuchVariable'"),
                                ("a track name with ../", dict(finishing, TrackName="../track/injected"),
                                 "TrackName")):
            held_before = sorted(dev.js(track_files))
            dev.open("?%s&state=%s" % (STEADY, urllib.parse.quote(json.dumps(bad))))
            end = time.time() + 20
            line = ""
            while time.time() < end and "?state= refused" not in line and line != "GAME OVER":
                time.sleep(0.05)
                line = dev.js("document.getElementById('line').textContent")
            if line == "GAME OVER":  # taken: the race ends, its results and best times written
                dev.call("Runtime.evaluate", expression="document.getElementById('screen').focus()")
                dev.key("Enter", True)
                dev.key("Enter", False)
                dev.wait("Module.ccall('plinor_shows_results', 'number', [], []) === 1", 10, "the results")
            time.sleep(1)
            dev.js("(() => { plinorPage.keep(); return true; })()")
            time.sleep(0.5)
            held_after = sorted(dev.js(track_files))
            check("?state= refused" in line and told in line and held_after == held_before,
                  "?state= with %s is refused, the page says why (%s), nothing new in IndexedDB's track/: %s"
                  % (name, line, sorted(set(held_after) - set(held_before))))
            if name == "an unknown variable":
                dev.call("Runtime.evaluate", expression="document.getElementById('screen').focus()")
                dev.key("Enter", True)
                dev.key("Enter", False)
                ran = dev.wait("plinorPage.framesShown > 0 && (%s || {}).ShowStartSel === true" % STATE_OR_NONE, 20,
                               "the title menu after a refused state")
                check(ran, "Enter after a refused ?state= starts the game without it")

        # ?track=Mesa shows Mesa as --track Mesa does: its title frames are the
        # desktop's, and Enter races it.
        dev.open("?frames=1&track=Mesa&" + STEADY)
        dev.wait("plinorPage.stepFrames >= 20", 60, "20 title frames of Mesa")
        shown = page_frames(dev)[:20]
        native = native_frames(tmp, "mesa.txt", "--run-ms", "3000", "--track", "Mesa")
        demo = native_frames(tmp, "demo.txt", "--run-ms", "3000")
        check(len(shown) == 20 and shown == native[:20] and shown != demo[:20],
              "the first 20 title frames of ?track=Mesa are the desktop's of --track Mesa, not the demo's")
        dev.call("Runtime.evaluate", expression="document.getElementById('screen').focus()")
        dev.key("Enter", True)
        raced = dev.wait("(%s).RaceActive === true" % STATE, 20, "a race on Mesa after Enter")
        dev.key("Enter", False)
        check(raced and page_state(dev)["TrackName"] == "Mesa", "Enter races Mesa: %s" % page_state(dev)["TrackName"])

        # A pad of the Gamepad API, mapped as the desktop maps SDL's: A chooses
        # Start, the right trigger drives, the stick steers, Back asks whether to
        # leave the race.
        dev.open("?" + STEADY)
        dev.wait("plinorPage.framesShown > 0", 30, "the page's first frame")
        dev.js(FAKE_PAD)
        pad_button(dev, 0, True)
        dev.wait("(%s).RaceActive === true" % STATE, 20, "a race after the pad's A")
        pad_button(dev, 0, False)
        pad_button(dev, 7, True)
        dev.wait("(%s).Speed >= 20" % STATE, 30, "speed 20 on the pad's right trigger")
        # Read with the trigger still held: let go, the speed falls off, and on a
        # busy machine frames may pass before the next read.
        rolling = page_state(dev)
        pad_button(dev, 7, False)
        dev.js("(() => { testPad.axes[0] = -1; return true; })()")
        steps_pass(dev, 10)
        dev.js("(() => { testPad.axes[0] = 0; return true; })()")
        steered = page_state(dev)
        check(rolling["Speed"] >= 20 and steered["Angle"] != rolling["Angle"],
              "the pad drives and steers: speed %d, angle %d -> %d"
              % (rolling["Speed"], rolling["Angle"], steered["Angle"]))
        pad_button(dev, 8, True)
        asked = dev.wait("Module.ccall('plinor_asks_to_leave', 'number', [], []) === 1", 10,
                         "the leave question on the pad's Back")
        pad_button(dev, 8, False)
        check(asked, "the pad's Back asks whether to leave the race, as Escape does")

        # A hidden tab runs no game on the page's own clock: the race clock and
        # the frames stand still while it is hidden, whether the browser goes on
        # giving animation frames or gives none, and when it is shown again the
        # game goes on from where it stood, not from the time away: its next
        # frame is the one due a frame (50 ms of game) after the last, and comes
        # within the time since the tab was shown.
        dev.open("?frames=1&state=%s" % urllib.parse.quote(json.dumps(after)))
        dev.wait("plinorPage.framesShown > 0 && (%s).RaceActive === true" % STATE, 20, "the race of the loaded state")
        start = race_time(page_state(dev))
        dev.wait("(() => { const s = %s; return (s.RaceMinutes * 60 + s.RaceSeconds) * 100 + s.RaceHundredths > %d; })()"
                 % (STATE, start), 20, "the race clock running")
        last_moment = "(() => { const f = new TextDecoder().decode(FS.readFile('/tmp/frames.txt')).trim().split('\\n'); " \
                      "return parseInt(f[f.length - 1]); })()"
        for frames_stop in (False, True):
            dev.js(HIDE % ("true" if frames_stop else "false"))
            hidden_at = race_time(page_state(dev))
            moment = dev.js(last_moment)
            steps = dev.js("plinorPage.steps")
            time.sleep(1.5)
            still = race_time(page_state(dev))
            moment_still = dev.js(last_moment)
            ran = dev.js("plinorPage.steps") - steps
            shown_at = dev.js(SHOW)
            dev.wait(last_moment + " > %d" % moment_still, 20, "a frame after the tab is shown")
            wall = dev.js("performance.now()") - shown_at
            next_moment = dev.js(last_moment)
            steps_pass(dev, 10)
            back = race_time(page_state(dev))
            how = "with no animation frames" if frames_stop else "with %d animation frames" % ran
            check(still == hidden_at and moment_still == moment and (frames_stop or ran >= 10),
                  "a hidden tab %s: the race clock stands still (%d -> %d), no frame is shown (at %d ms -> %d ms)"
                  % (how, hidden_at, still, moment, moment_still))
            check(next_moment - moment_still <= 50 + wall and back > still,
                  "shown again %s, the game goes on from where it stood: the next frame at %d ms after %d ms, "
                  "%.0f ms after the tab came back; the race clock %d -> %d"
                  % (how, next_moment, moment_still, wall, still, back))

        # A track the player built, dropped onto the page in a zip or as its four
        # files: kept in the browser and chosen by ?track= or the title menu, its
        # frames the desktop's with the track in its data folder.
        built = os.path.join(tmp, "built")
        shutil.copytree(DATA, built)
        with open(os.path.join(tmp, "box.track"), "w") as f:
            f.write("name Box\nlaps 4\nstraight 400 close\nright 100 90\nstraight 300 close\nright 100 90\n"
                    "straight 400\nright 100 90\nstraight 300\nright 100 90\nfinish 64\nstart 40\n"
                    "checkpoints 100 300 600 900 1300 1500 1700\nboost 550 24\njump 1000 20 100 140\n"
                    "theme desert\nsky evening 20\n")
        subprocess.run([TRACK_TOOL, os.path.join(tmp, "box.track"), "--data", built, "--no-preview"], check=True,
                       stdout=subprocess.DEVNULL, env=dict(os.environ, XDG_DATA_HOME=os.path.join(tmp, "xdg")))
        box_files = {}
        for part in ("Track/BoxG.bmp", "Track/BoxH.bmp", "Track/Boxz.bmp", "track/box.ini", "track/box.ghost"):
            with open(os.path.join(built, part), "rb") as f:
                box_files[part] = f.read()
        drops = os.path.join(tmp, "drops")
        os.makedirs(drops)

        def dropped(name, files):
            """Writes `files` ({name: bytes}) into a folder of their own; their paths."""
            folder = os.path.join(drops, name)
            os.makedirs(folder)
            paths = []
            for n, data in files.items():
                paths.append(os.path.join(folder, n))
                with open(paths[-1], "wb") as f:
                    f.write(data)
            return paths

        # What keeps a drop out, told under the canvas, with nothing written.
        refused = [
            ("incomplete", {"BoxG.bmp": box_files["Track/BoxG.bmp"], "box.ini": box_files["track/box.ini"]},
             "Box: BoxH.bmp, Boxz.bmp missing"),
            ("shipped", {"Mesa.zip": zip_of({"MesaG.bmp": box_files["Track/BoxG.bmp"],
                                             "MesaH.bmp": box_files["Track/BoxH.bmp"],
                                             "Mesaz.bmp": box_files["Track/Boxz.bmp"],
                                             "mesa.ini": box_files["track/box.ini"]})},
             "Mesa: the name of a shipped track"),
            ("record", {"lastG.bmp": box_files["Track/BoxG.bmp"], "lastH.bmp": box_files["Track/BoxH.bmp"],
                        "lastz.bmp": box_files["Track/Boxz.bmp"], "last.ini": box_files["track/box.ini"]},
             "last: its settings would be the game's race record"),
            ("none", {"notes.txt": b"a track?"}, "no track among the dropped files"),
            ("a map too big", {"BoxG.bmp": box_files["Track/BoxG.bmp"] + b"\0", "BoxH.bmp": box_files["Track/BoxH.bmp"],
                               "Boxz.bmp": box_files["Track/Boxz.bmp"], "box.ini": box_files["track/box.ini"]},
             "BoxG.bmp: 1049655 bytes, more than a map may be (1049654)"),
            ("too much together", dict({"box%d.ghost" % i: bytes(4 << 20) for i in range(16)},
                                       **{"BoxG.bmp": box_files["Track/BoxG.bmp"]}),
             "the dropped files: more than 67108864 bytes together, read and unpacked"),
        ]
        # Hostile zips: each is refused with its reason before anything of it
        # is kept, and a zip bomb stops unpacking as soon as it passes its size.
        box_entries = [deflated(n.split("/")[1], d) for n, d in box_files.items()]
        bomb = deflated("BoxG.bmp", bytes(256 << 20))
        bomb["size"] = len(box_files["Track/BoxG.bmp"])
        hostile = [
            ("overlapping entries", [dict(bomb, name="BombG.bmp")]
             + [dict(bomb, name="Bomb%dG.bmp" % i, header_of=0) for i in range(1, 40)] + box_entries,
             "overlap in the zip"),
            ("a zip bomb stream", [bomb] + box_entries[1:], "BoxG.bmp: unpacks to more than the 1049654 bytes the zip says"),
            ("a huge declared size", [dict(box_entries[0], size=4000000000)] + box_entries[1:],
             "BoxG.bmp: 4000000000 bytes, more than a map may be"),
            ("a lying declared size", box_entries[:3] + [dict(box_entries[3], size=100000)] + box_entries[4:],
             "box.ini: unpacks to %d bytes, not the 100000 the zip says" % len(box_files["track/box.ini"])),
            ("a lying stored size", box_entries[:3] + [dict(box_entries[3], method=0, size=100000)] + box_entries[4:],
             "box.ini: stored as"),
            ("a wrong check sum", box_entries[:3] + [dict(box_entries[3], crc=box_entries[3]["crc"] ^ 1)] + box_entries[4:],
             "box.ini: its check sum is not the zip's"),
            ("a name with ../", [dict(box_entries[0], name="../BoxG.bmp")] + box_entries[1:],
             "../BoxG.bmp: a name outside the zip's own folders"),
            ("too many entries", box_entries + [{"name": "n%d.txt" % i, "packed": b"", "method": 0, "size": 0, "crc": 0}
                                                for i in range(300)], "more than 256 entries in the zip"),
            ("a truncated directory", {"entries": box_entries, "listed": 3}, "its directory ends after 3 of 5 entries"),
            ("an unknown method", [dict(box_entries[0], method=12)] + box_entries[1:],
             "BoxG.bmp: a zip method the page cannot read (12)"),
        ]
        for name, entries, told in hostile:
            made = raw_zip(**entries) if isinstance(entries, dict) else raw_zip(entries)
            refused.append((name, {re.sub(r"\W+", "-", name) + ".zip": made}, told))
        dev.open("?" + STEADY)
        dev.wait("plinorPage.framesShown > 0", 30, "the page's first frame")
        for name, files, told in refused:
            dev.js("(() => { document.getElementById('line').textContent = ''; return true; })()")
            dropped_at = time.time()
            drop(dev, dropped(re.sub(r"\W+", "-", name), files))
            said = dev.wait("document.getElementById('line').textContent.includes(%s)" % json.dumps(told), 20,
                            "the drop of %s refused" % name)
            if name == "a zip bomb stream":
                figures["zip_bomb_refused_ms"] = 1000 * (time.time() - dropped_at)
                dev.shot("web-zip-refused.png")
            check(said and player_file(dev, "Track/MesaG.bmp") is None and player_file(dev, "Track/lastG.bmp") is None
                  and player_file(dev, "Track/BoxG.bmp") is None,
                  "a drop of %s is refused: %s" % (name, dev.js("document.getElementById('line').textContent")))

        # Box in a zip, in folders as a file manager packs them; Crate, the same
        # track under another name, as four loose files.
        drop(dev, dropped("box", {"Box.zip": zip_of({"box/" + part: data for part, data in box_files.items()})}))
        dev.wait("document.getElementById('line').textContent.includes('track Box kept')", 20, "Box kept")
        drop(dev, dropped("crate", {"CrateG.bmp": box_files["Track/BoxG.bmp"], "CrateH.bmp": box_files["Track/BoxH.bmp"],
                                    "Cratez.bmp": box_files["Track/Boxz.bmp"], "crate.ini": box_files["track/box.ini"]}))
        dev.wait("document.getElementById('line').textContent.includes('track Crate kept')", 20, "Crate kept")
        kept = ["Track/BoxG.bmp", "Track/BoxH.bmp", "Track/Boxz.bmp", "track/box.ini",
                "Track/CrateG.bmp", "Track/CrateH.bmp", "Track/Cratez.bmp", "track/crate.ini"]
        dev.wait("(async () => { const held = await %s; return %s.every(p => held[playerFolder + '/' + p]); })()"
                 % (IDB_FILES, json.dumps(kept)), 20, "the dropped tracks kept in IndexedDB")
        check(in_indexeddb(dev, kept), "the dropped tracks are in IndexedDB as in the page's file system")
        stored = {part: player_file(dev, part) for part in box_files}
        check(all(stored[part] == base64.b64encode(data).decode() for part, data in box_files.items())
              and player_file(dev, "Track/CrateG.bmp") == stored["Track/BoxG.bmp"]
              and player_file(dev, "track/crate.ini") == stored["track/box.ini"]
              and player_file(dev, "track/crate.ghost") is None,
              "the dropped zip's and files' tracks are in the player's folder byte for byte, Box's rival ghost "
              "with them")
        # Box again without its ghost: the ghost of the earlier drop goes with the build it drove.
        dev.js("(() => { document.getElementById('line').textContent = ''; return true; })()")
        drop(dev, dropped("box-again", {"BoxG.bmp": box_files["Track/BoxG.bmp"], "BoxH.bmp": box_files["Track/BoxH.bmp"],
                                        "Boxz.bmp": box_files["Track/Boxz.bmp"], "box.ini": box_files["track/box.ini"]}))
        dev.wait("document.getElementById('line').textContent.includes('track Box kept')", 20, "Box kept again")
        check(player_file(dev, "track/box.ghost") is None and player_file(dev, "Track/BoxG.bmp") == stored["Track/BoxG.bmp"],
              "Box dropped again without its ghost keeps no ghost of the earlier drop")
        # After a reload, from IndexedDB: ?track=Box gives the desktop's frames of
        # --track Box, and the title menu's Right goes on from Mesa to Box and Crate.
        dev.open("?frames=1&track=Box&" + STEADY)
        dev.wait("plinorPage.stepFrames >= 20", 60, "20 title frames of Box")
        shown = page_frames(dev)[:20]
        out = os.path.join(tmp, "box.txt")
        subprocess.run([PLINOR, "--headless", "--data", built, "--frames", out, "--run-ms", "3000", "--track", "Box"],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(out) as f:
            native = [line.split() for line in f]
        check(len(shown) == 20 and shown == native[:20] and shown != demo[:20],
              "after a reload, the first 20 title frames of the dropped ?track=Box are the desktop's of --track Box")
        dev.open("?" + STEADY)
        dev.wait("plinorPage.framesShown > 0", 30, "the page's first frame")
        dev.call("Runtime.evaluate", expression="document.getElementById('screen').focus()")
        # The ring: the shipped tracks in name order, the dropped ones after
        # them, from the demo track on round to it again.
        shipped = sorted(name[:-len("G.bmp")] for name in os.listdir(os.path.join(DATA, "Track"))
                         if name.endswith("G.bmp"))
        ring = shipped + ["Box", "Crate"]
        at = ring.index("Demo")
        expected = ring[at + 1:] + ring[:at + 1]
        chosen = []
        for _ in range(len(expected)):
            dev.key("ArrowRight", True)
            dev.key("ArrowRight", False)
            before_name = chosen[-1] if chosen else "Demo"
            dev.wait("(%s).TrackName !== %s" % (STATE, json.dumps(before_name)), 10, "the next track on Right")
            chosen.append(page_state(dev)["TrackName"])
        check(chosen == expected and len(shipped) >= 2,
              "Right in the title menu goes round the shipped tracks and the dropped ones: %s" % chosen)

        sound_under_load(dev, figures)

        # No such track: the game's own box and its words, never a blank page.
        dev.open("?track=Nope")
        dev.wait("document.getElementById('line').textContent.includes('Keine Strecke Nope')", 20,
                 "the line under the canvas names the missing track")
        canvas = dev.js(READ_CANVAS)
        rgb = base64.b64decode(canvas["rgb"])
        colours = len(set(rgb[i:i + 3] for i in range(0, len(rgb), 3)))
        check(colours >= 3, "the canvas shows a box (%d colours)" % colours)
        dev.shot("web-error.png")
        titles["missing track"] = dev.js("document.title")
        check(all(t == "Plinor" for t in titles.values()), "the page's title is Plinor: %s" % titles)

        # ?lang=en is the command line's --lang en: the same box in English.
        dev.open("?track=Nope&lang=en")
        english = dev.wait("document.getElementById('line').textContent.includes('No track Nope (Track\\\\NopeG.bmp) "
                           "found.')", 20, "the missing track's line in English")
        check(english, "?lang=en names the missing track in English")

        volume_sound(dev, figures)

        # The site is the four files and nothing else; the page's data is the
        # desktop's generated folder without what the page leaves out: the
        # previews, the icon, the generator's mark, and a race record that
        # desktop runs left there (track/last.ini).
        site = sorted(os.listdir(WEB))
        check(site == ["index.html", "plinor.data", "plinor.js", "plinor.wasm"],
              "the site folder holds index.html, plinor.js, plinor.wasm and plinor.data alone: %s" % site)
        page_data = dev.js(PAGE_DATA)
        wanted = sorted(p for p in data_files(DATA) if p.split("/")[0] not in ("preview", "icon", ".generated")
                        and p.lower() != "track/last.ini")
        check(page_data == wanted and not any(p.lower().endswith("last.ini") for p in page_data),
              "the page's data is the desktop's %d files without previews, icon and race record%s"
              % (len(wanted), "" if page_data == wanted else ": more %s, missing %s"
                 % (sorted(set(page_data) - set(wanted))[:5], sorted(set(wanted) - set(page_data))[:5])))

        # Sizes, and the desktop's processor time per race frame for the ratio.
        for name in ("plinor.wasm", "plinor.js", "plinor.data"):
            with open(os.path.join(WEB, name), "rb") as f:
                figures[name + "_gzip"] = len(gzip.compress(f.read(), 9))
        native_us = native_race_frame_us()
        if native_us is not None:
            figures["desktop_race_frame_us"] = native_us
            figures["race_frame_ratio"] = figures["page_race_frame_us"] / native_us
        with open(os.path.join(OUT, "web-figures.json"), "w") as f:
            json.dump(figures, f, indent=1)
        print(json.dumps(figures))
    finally:
        proc.kill()
        proc.wait()
        server.shutdown()
        shutil.rmtree(tmp, ignore_errors=True)
    print("%d checks, %d failed" % (len(checks), len(faults)))
    return 1 if faults else 0


sys.exit(main())
