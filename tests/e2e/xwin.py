#!/usr/bin/env python3
"""A few things a window manager does, for the end-to-end tests, through
libX11 and libXtst themselves (ctypes; the libraries SDL and xdotool use):

  xwin.py watch FILE      Follows every top-level window from its creation:
                          appends "map ID" when it is shown and "name ID TEXT"
                          for every name it is given, in the order the server
                          carries them out, to FILE, one line each, flushed at
                          once. Writes "ready" first, once it is recording, so
                          nothing a program started after that line does to
                          its windows is missed. Runs until killed.
  xwin.py close ID        Asks the window to close as a window manager's close
                          button does: a WM_PROTOCOLS / WM_DELETE_WINDOW message.
  xwin.py maximise ID     Asks the window manager to maximise the window, as its
                          title bar's button or a task bar does: a _NET_WM_STATE
                          message to the root window (needs a window manager).
  xwin.py cover X Y W H MS
                          Puts a white window over the screen's rectangle (X, Y)
                          W x H for MS ms and takes it away again, as a menu or
                          a notice over the game does: what it covered must be
                          drawn again by its owner.
  xwin.py autorepeat on|off
                          The server's key repeat. Tests that hold a key down
                          until they see its effect turn it off, so a slow look
                          cannot turn one press into several.

Window ids are printed and read as decimal numbers, as xdotool prints them.
"""
import ctypes
import ctypes.util
import sys
import time

Window = ctypes.c_ulong
Atom = ctypes.c_ulong

# Event types and masks of X.h.
MAP_NOTIFY, CLIENT_MESSAGE = 19, 33
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
SUBSTRUCTURE_REDIRECT_MASK = 1 << 20
KB_AUTO_REPEAT_MODE = 1 << 7


class AnyEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", Window)]


# A map event as a parent's listener gets it: the parent, then the window mapped.
class SubstructureEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", Window), ("window", Window)]


class ClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", Window), ("message_type", Atom),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("any", AnyEvent), ("sub", SubstructureEvent),
                ("client", ClientMessageEvent), ("pad", ctypes.c_long * 24)]


class KeyboardControl(ctypes.Structure):
    _fields_ = [("key_click_percent", ctypes.c_int), ("bell_percent", ctypes.c_int),
                ("bell_pitch", ctypes.c_int), ("bell_duration", ctypes.c_int),
                ("led", ctypes.c_int), ("led_mode", ctypes.c_int), ("key", ctypes.c_int),
                ("auto_repeat_mode", ctypes.c_int)]


def load_xlib():
    x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDefaultRootWindow.restype = Window
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XSelectInput.argtypes = [ctypes.c_void_p, Window, ctypes.c_long]
    x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(Event)]
    x.XInternAtom.restype = Atom
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XSendEvent.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_long, ctypes.POINTER(Event)]
    x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x.XChangeKeyboardControl.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(KeyboardControl)]
    return x


# A window may be gone by the time it is asked to close; the default handler
# would end the program on that BadWindow.
ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)


def open_display(x):
    display = x.XOpenDisplay(None)
    if not display:
        sys.exit("xwin: cannot open the display")
    x.XSetErrorHandler(ERROR_HANDLER)
    return display


# Requests of the core protocol the watcher follows, and the predefined atom.
CREATE_WINDOW, MAP_WINDOW, CHANGE_PROPERTY = 1, 8, 18
XA_WM_NAME = 39
RECORD_ALL_CLIENTS = 3
RECORD_FROM_CLIENT, RECORD_START_OF_DATA = 1, 4


class RecordInterceptData(ctypes.Structure):
    _fields_ = [("id_base", ctypes.c_ulong), ("server_time", ctypes.c_ulong),
                ("client_seq", ctypes.c_ulong), ("category", ctypes.c_int),
                ("client_swapped", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("data_len", ctypes.c_ulong)]


RECORD_CALLBACK = ctypes.CFUNCTYPE(None, ctypes.c_void_p, ctypes.POINTER(RecordInterceptData))


def watch(path):
    """Follows the windows through the server's RECORD extension: every request
    of every client is seen in the order the server carries it out, so no name
    a window has ever had can slip by, however soon it changes."""
    x = load_xlib()
    tst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
    tst.XRecordAllocRange.restype = ctypes.POINTER(ctypes.c_ubyte)
    tst.XRecordCreateContext.restype = ctypes.c_ulong
    tst.XRecordCreateContext.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.POINTER(ctypes.c_ulong),
                                         ctypes.c_int, ctypes.POINTER(ctypes.POINTER(ctypes.c_ubyte)),
                                         ctypes.c_int]
    tst.XRecordEnableContext.argtypes = [ctypes.c_void_p, ctypes.c_ulong, RECORD_CALLBACK, ctypes.c_void_p]
    tst.XRecordFreeData.argtypes = [ctypes.POINTER(RecordInterceptData)]
    control, data_connection = open_display(x), open_display(x)
    root = x.XDefaultRootWindow(control)

    # The first bytes of a range are the first and last core request recorded.
    requests = tst.XRecordAllocRange()
    requests[0], requests[1] = CREATE_WINDOW, CHANGE_PROPERTY
    clients = ctypes.c_ulong(RECORD_ALL_CLIENTS)
    ranges = (ctypes.POINTER(ctypes.c_ubyte) * 1)(requests)
    context = tst.XRecordCreateContext(control, 0, ctypes.byref(clients), 1, ranges, 1)
    if not context:
        sys.exit("xwin: the server cannot record")
    x.XSync(control, 0)

    out = open(path, "a", buffering=1)
    top_level = set()

    def word(data, at):
        return int.from_bytes(bytes(data[at:at + 4]), "little")

    def on_record(_, recorded):
        record = recorded.contents
        try:
            if record.category == RECORD_START_OF_DATA:
                out.write("ready\n")
            if record.category != RECORD_FROM_CLIENT or record.client_swapped:
                return
            data = record.data
            opcode = data[0]
            if opcode == CREATE_WINDOW and word(data, 8) == root:
                top_level.add(word(data, 4))
            elif opcode == MAP_WINDOW and word(data, 4) in top_level:
                out.write(f"map {word(data, 4)}\n")
            elif opcode == CHANGE_PROPERTY and word(data, 8) == XA_WM_NAME and data[16] == 8:
                window, count = word(data, 4), word(data, 20)
                text = bytes(data[24:24 + count]).decode("latin-1")
                out.write(f"name {window} {text}\n")
        finally:
            tst.XRecordFreeData(recorded)

    callback = RECORD_CALLBACK(on_record)
    tst.XRecordEnableContext(data_connection, context, callback, None)  # runs until killed


def close(window):
    x = load_xlib()
    display = open_display(x)
    event = Event()
    event.client.type = CLIENT_MESSAGE
    event.client.window = window
    event.client.message_type = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.client.format = 32
    event.client.data[0] = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    event.client.data[1] = 0  # CurrentTime
    if not x.XSendEvent(display, window, 0, 0, ctypes.byref(event)):
        sys.exit("xwin: the close message could not be sent")
    x.XSync(display, 0)


def maximise(window):
    x = load_xlib()
    display = open_display(x)
    event = Event()
    event.client.type = CLIENT_MESSAGE
    event.client.window = window
    event.client.message_type = x.XInternAtom(display, b"_NET_WM_STATE", 0)
    event.client.format = 32
    event.client.data[0] = 1  # _NET_WM_STATE_ADD
    event.client.data[1] = x.XInternAtom(display, b"_NET_WM_STATE_MAXIMIZED_VERT", 0)
    event.client.data[2] = x.XInternAtom(display, b"_NET_WM_STATE_MAXIMIZED_HORZ", 0)
    event.client.data[3] = 1  # asked for by an application, as a task bar does
    root = x.XDefaultRootWindow(display)
    if not x.XSendEvent(display, root, 0, SUBSTRUCTURE_NOTIFY_MASK | SUBSTRUCTURE_REDIRECT_MASK,
                        ctypes.byref(event)):
        sys.exit("xwin: the maximise message could not be sent")
    x.XSync(display, 0)


class SetWindowAttributes(ctypes.Structure):
    _fields_ = [("background_pixmap", ctypes.c_ulong), ("background_pixel", ctypes.c_ulong),
                ("border_pixmap", ctypes.c_ulong), ("border_pixel", ctypes.c_ulong),
                ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
                ("save_under", ctypes.c_int), ("event_mask", ctypes.c_long),
                ("do_not_propagate_mask", ctypes.c_long), ("override_redirect", ctypes.c_int),
                ("colormap", ctypes.c_ulong), ("cursor", ctypes.c_ulong)]


CW_BACK_PIXEL, CW_OVERRIDE_REDIRECT = 1 << 1, 1 << 9
INPUT_OUTPUT = 1


def cover(left, top, width, height, ms):
    """A window no window manager takes (override-redirect), so it goes on top of
    everything, fullscreen windows too, exactly where it is put."""
    x = load_xlib()
    display = open_display(x)
    x.XCreateWindow.restype = Window
    x.XCreateWindow.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                                ctypes.c_uint, ctypes.c_int, ctypes.c_uint, ctypes.c_void_p, ctypes.c_ulong,
                                ctypes.POINTER(SetWindowAttributes)]
    x.XMapRaised.argtypes = [ctypes.c_void_p, Window]
    x.XDestroyWindow.argtypes = [ctypes.c_void_p, Window]
    attributes = SetWindowAttributes(background_pixel=0xFFFFFF, override_redirect=1)
    window = x.XCreateWindow(display, x.XDefaultRootWindow(display), left, top, width, height, 0, 0, INPUT_OUTPUT,
                             None, CW_BACK_PIXEL | CW_OVERRIDE_REDIRECT, ctypes.byref(attributes))
    x.XMapRaised(display, window)
    x.XSync(display, 0)
    time.sleep(ms / 1000)
    x.XDestroyWindow(display, window)
    x.XSync(display, 0)


def autorepeat(on):
    x = load_xlib()
    display = open_display(x)
    control = KeyboardControl(auto_repeat_mode=1 if on else 0)
    x.XChangeKeyboardControl(display, KB_AUTO_REPEAT_MODE, ctypes.byref(control))
    x.XSync(display, 0)


def main(args):
    if len(args) == 2 and args[0] == "watch":
        watch(args[1])
    elif len(args) == 2 and args[0] == "close":
        close(int(args[1]))
    elif len(args) == 2 and args[0] == "maximise":
        maximise(int(args[1]))
    elif len(args) == 6 and args[0] == "cover":
        cover(*(int(a) for a in args[1:]))
    elif len(args) == 2 and args[0] == "autorepeat" and args[1] in ("on", "off"):
        autorepeat(args[1] == "on")
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
