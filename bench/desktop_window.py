"""What the desktop benchmarks read from a virtual X display and from /proc: the pixels of the
program's window, the moments that window is mapped, and the processes the program started.

Used by desktop_metrics.sh and desktop_start.sh, which run it under xvfb-run with a 1600x1000
screen; needs only Xlib and the C library, through ctypes.
"""
import ctypes
import os
import threading
import time

TITLE = b"FERNO - Jaleko Management System"
WINDOW = (80, 50, 1440, 900)  # where the centred 1440x900 window lands on a 1600x1000 screen


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_uint8)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


_xlib = ctypes.cdll.LoadLibrary("libX11.so.6")
_xlib.XInitThreads()
_xlib.XOpenDisplay.restype = ctypes.c_void_p
_xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
_xlib.XDefaultRootWindow.restype = ctypes.c_ulong
_xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_xlib.XGetImage.restype = ctypes.POINTER(_XImage)
_xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                            ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
_xlib.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
_xlib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
_xlib.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
_xlib.XFree.argtypes = [ctypes.c_void_p]
_xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
_libc = ctypes.CDLL("libc.so.6")
_libc.free.argtypes = [ctypes.c_void_p]
_Z_PIXMAP, _ALL_PLANES, _SUBSTRUCTURE_NOTIFY, _MAP_NOTIFY = 2, 0xFFFFFFFF, 1 << 19, 19

# A window may be gone by the time its name is asked for: X errors are ignored, not fatal.
_ignore_errors = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda display, error: 0)
_xlib.XSetErrorHandler(_ignore_errors)


class Screen:
    """Reads pixels of the program's window from the screen."""

    def __init__(self):
        self._display = _xlib.XOpenDisplay(None)
        self._root = _xlib.XDefaultRootWindow(self._display)

    def grab(self, left, top, width, height):
        """That part of the window as 4 bytes a pixel (blue, green, red, pad), row after row."""
        image = _xlib.XGetImage(self._display, self._root, WINDOW[0] + left, WINDOW[1] + top, width, height,
                                _ALL_PLANES, _Z_PIXMAP)
        try:
            line = image.contents.bytes_per_line
            data = ctypes.string_at(image.contents.data, line * height)
            return b"".join(data[row * line:row * line + width * 4] for row in range(height))
        finally:
            _libc.free(ctypes.cast(image.contents.data, ctypes.c_void_p))
            _xlib.XFree(image)


def _pixel_mask(data, table):
    """One bit a pixel: set where `table` maps any of the pixel's three colour bytes to 1. Worked
    on whole rows at once, so sampling the screen costs the measured program little time."""
    mask = 0
    for channel in range(3):
        mask |= int.from_bytes(data[channel::4].translate(table), "little")
    return mask


# Lit: not black, which is the empty screen. Dark: drawn by the page, as white and the light
# grey GTK fills a new window with are not, while the page's text, spinner, mark and columns are.
_LIT = bytes(0 if value == 0 else 1 for value in range(256))
_DARK = bytes(1 if value < 0xD0 else 0 for value in range(256))
# The part of the window where the loading screen's mark, spinner and text sit, and which the
# access page's brand column also reaches.
_CENTRE = (520, 380, 400, 140)


def look(screen):
    """(the window's centre shows anything at all, the page has drawn there, the access page is
    on screen: the navy brand column at its left edge, half-way down)"""
    data = screen.grab(*_CENTRE)
    lit = _pixel_mask(data, _LIT)
    b, g, r = screen.grab(40, WINDOW[3] // 2, 1, 1)[:3]
    return lit != 0, bool(lit & _pixel_mask(data, _DARK)), b > r + 40 and r + g + b < 360


def watch_maps():
    """A list that a thread fills with the monotonic time of every mapping of a window titled
    like the program's."""
    maps = []

    def watch():
        display = _xlib.XOpenDisplay(None)
        _xlib.XSelectInput(display, _xlib.XDefaultRootWindow(display), _SUBSTRUCTURE_NOTIFY)
        _xlib.XSync(display, 0)
        event = (ctypes.c_long * 24)()
        while True:
            _xlib.XNextEvent(display, event)
            if (event[0] & 0xFFFFFFFF) != _MAP_NOTIFY:
                continue
            seen = time.monotonic()
            name = ctypes.c_char_p()
            if _xlib.XFetchName(display, event[5], ctypes.byref(name)) and name.value == TITLE:
                maps.append(seen)
            if name.value is not None:
                _xlib.XFree(name)

    threading.Thread(target=watch, daemon=True).start()
    return maps


def _processes():
    """{pid: (parent pid, user and system clock ticks so far)} of every process."""
    table = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as stat:
                    fields = stat.read().rsplit(")", 1)[1].split()
                table[int(entry)] = (int(fields[1]), int(fields[11]) + int(fields[12]))
            except OSError:
                pass
    return table


def process_tree(pid, table=None):
    """`pid` and every process below it (the program and WebKit's processes)."""
    table = table if table is not None else _processes()
    tree, pending = [], [pid]
    while pending:
        current = pending.pop()
        tree.append(current)
        pending.extend(child for child, (parent, _) in table.items() if parent == current)
    return tree


def processor_ms(pid):
    """User and system time so far of `pid` and every process below it, in milliseconds."""
    table = _processes()
    ticks = sum(table.get(member, (0, 0))[1] for member in process_tree(pid, table))
    return ticks * 1000 / os.sysconf("SC_CLK_TCK")
