#!/usr/bin/env bash
# Start-up of the real window under Xvfb: how long from the process start until the window is
# mapped, first paints, has its first command answered by the host, and shows the access page.
# Each run starts the program on a fresh data directory inside a private session bus, as on a
# desktop. Given a second build, both run in the same session, alternating run by run (the
# order flips every round, so a machine that gets busier or quieter favours neither), and the
# medians are printed side by side with their ratio.
#
# Usage: bench/desktop_start.sh [build] [baseline build]   (default build: build/)
#        FERNO_START_RUNS=n sets the number of rounds (default 9).
#
# Nothing inside the program is instrumented; every moment is observed from outside:
#   mapped       the X server maps the window titled "FERNO - Jaleko Management System";
#   window drawn the window's centre first shows anything at all (GTK's own fill counts);
#   first paint  the page first draws there: a pixel that is neither white nor GTK's light fill;
#   command      the registry file is created (the first command has started) and its
#                write-ahead log is removed again (the command closed its connection, which
#                it does right before replying);
#   access page  the navy brand column of the access page is on screen (the reply was used).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
builds=()
for dir in "${1:-$here/build}" ${2:+"$2"}; do
  dir="$(cd "$dir" && pwd)"
  [ -x "$dir/host/app/ferno" ] || cmake --build "$dir" --target ferno >/dev/null
  builds+=("$dir/host/app/ferno")
done

exec xvfb-run --auto-servernum --server-args="-screen 0 1600x1000x24" \
  dbus-run-session -- python3 - "${FERNO_START_RUNS:-9}" "${builds[@]}" <<'PY'
import array, ctypes, os, select, shutil, statistics, struct, subprocess, sys, tempfile, threading, time

ROUNDS = int(sys.argv[1])
PROGRAMS = sys.argv[2:]
TITLE = b"FERNO - Jaleko Management System"
WINDOW = (80, 50, 1440, 900)  # where the centred 1440x900 window lands on a 1600x1000 screen
CENTRE = (520, 380, 400, 140)  # the part of the window where the loading screen's mark, spinner and text sit
TIMEOUT = 60.0

# --- X: window maps (event thread) and screen samples (main thread) -------------------------

class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_uint8)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]

xlib = ctypes.cdll.LoadLibrary("libX11.so.6")
xlib.XInitThreads()
xlib.XOpenDisplay.restype = ctypes.c_void_p
xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
xlib.XDefaultRootWindow.restype = ctypes.c_ulong
xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
xlib.XGetImage.restype = ctypes.POINTER(XImage)
xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                           ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
xlib.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
xlib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
xlib.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
xlib.XFree.argtypes = [ctypes.c_void_p]
xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
libc = ctypes.CDLL("libc.so.6", use_errno=True)
libc.free.argtypes = [ctypes.c_void_p]
Z_PIXMAP, ALL_PLANES, SUBSTRUCTURE_NOTIFY, MAP_NOTIFY = 2, 0xFFFFFFFF, 1 << 19, 19

# A window may be gone by the time its name is asked for: X errors are ignored, not fatal.
ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
ignore_errors = ERROR_HANDLER(lambda display, error: 0)
xlib.XSetErrorHandler(ignore_errors)

maps = []  # monotonic times at which a window with the program's title was mapped

def watch_maps():
    display = xlib.XOpenDisplay(None)
    xlib.XSelectInput(display, xlib.XDefaultRootWindow(display), SUBSTRUCTURE_NOTIFY)
    xlib.XSync(display, 0)
    event = (ctypes.c_long * 24)()
    while True:
        xlib.XNextEvent(display, event)
        if (event[0] & 0xFFFFFFFF) != MAP_NOTIFY:
            continue
        seen = time.monotonic()
        name = ctypes.c_char_p()
        if xlib.XFetchName(display, event[5], ctypes.byref(name)) and name.value == TITLE:
            maps.append(seen)
        if name.value is not None:
            xlib.XFree(name)

threading.Thread(target=watch_maps, daemon=True).start()
screen = xlib.XOpenDisplay(None)
root = xlib.XDefaultRootWindow(screen)

def grab(left, top, width, height):
    image = xlib.XGetImage(screen, root, WINDOW[0] + left, WINDOW[1] + top, width, height, ALL_PLANES, Z_PIXMAP)
    try:
        words = array.array("I", ctypes.string_at(image.contents.data, image.contents.bytes_per_line * height))
        return words, image.contents.bytes_per_line // 4
    finally:
        libc.free(ctypes.cast(image.contents.data, ctypes.c_void_p))
        xlib.XFree(image)

def page_pixel(word):
    """Drawn by the page: neither the empty screen (black), nor white, nor the light grey that
    GTK fills a new window with; the page's text, spinner, mark and columns all qualify."""
    return (word & 0xFFFFFF) != 0 and min(word & 0xFF, (word >> 8) & 0xFF, (word >> 16) & 0xFF) < 0xD0

def sample():
    """(the window drawn at all, the page painted in its centre, the access page on screen)"""
    left, top, width, height = CENTRE
    words, stride = grab(left, top, width, height)
    pixels = [words[row * stride + column] for row in range(0, height, 3) for column in range(0, width, 3)]
    drawn = any((word & 0xFFFFFF) != 0 for word in pixels)
    painted = any(page_pixel(word) for word in pixels)
    # The brand column's left edge, half-way down: blue well above red and green, and dark.
    pixel = grab(40, WINDOW[3] // 2, 1, 1)[0][0]
    r, g, b = (pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF
    return drawn, painted, b > r + 40 and r + g + b < 360

# --- The data directory: registry created, its write-ahead log removed (inotify) -----------

IN_CREATE, IN_DELETE = 0x100, 0x200
libc.inotify_init1.argtypes = [ctypes.c_int]
libc.inotify_add_watch.argtypes = [ctypes.c_int, ctypes.c_char_p, ctypes.c_uint32]

class DataWatch:
    def __init__(self, directory):
        self.fd = libc.inotify_init1(os.O_CLOEXEC | os.O_NONBLOCK)
        if self.fd < 0 or libc.inotify_add_watch(self.fd, directory.encode(), IN_CREATE | IN_DELETE) < 0:
            sys.exit("inotify is not available")
        self.opened = self.answered = None

    def poll(self):
        while select.select([self.fd], [], [], 0)[0]:
            seen = time.monotonic()
            buffer = os.read(self.fd, 65536)
            at = 0
            while at < len(buffer):
                _, mask, _, length = struct.unpack_from("iIII", buffer, at)
                name = buffer[at + 16:at + 16 + length].rstrip(b"\0")
                at += 16 + length
                if mask & IN_CREATE and name == b"ferno-global.sqlite3" and self.opened is None:
                    self.opened = seen
                if mask & IN_DELETE and name == b"ferno-global.sqlite3-wal" and self.answered is None:
                    self.answered = seen

    def close(self):
        os.close(self.fd)

# --- Processor time of the program and every process it started -----------------------------

TICK_MS = 1000 / os.sysconf("SC_CLK_TCK")

def processor_ms(pid):
    """User and system time so far of `pid` and its descendants (WebKit's processes), in ms."""
    parents = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as stat:
                    fields = stat.read().rsplit(")", 1)[1].split()
                parents[int(entry)] = (int(fields[1]), int(fields[11]) + int(fields[12]))
            except OSError:
                pass
    total, pending = 0, [pid]
    while pending:
        current = pending.pop()
        total += parents.get(current, (0, 0))[1]
        pending.extend(child for child, (parent, _) in parents.items() if parent == current)
    return total * TICK_MS

# --- One run --------------------------------------------------------------------------------

def one_run(program):
    data = tempfile.mkdtemp(prefix="ferno-start-")
    # The program's data directory is made empty beforehand so that it can be watched from the
    # first moment; the program finds it as it would on a computer where it ran once before.
    directory = os.path.join(data, "tz.jaleko.ferno")
    os.makedirs(directory)
    watch = DataWatch(directory)
    maps_before = len(maps)
    started = time.monotonic()
    process = subprocess.Popen([program], env=dict(os.environ, XDG_DATA_HOME=data),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    drawn = painted = shown = processor = None
    try:
        while None in (drawn, painted, shown, watch.opened, watch.answered):
            now = time.monotonic()
            if now - started > TIMEOUT or process.poll() is not None:
                sys.exit(f"{program} did not show its access page")
            watch.poll()
            if processor is None and watch.answered is not None:
                processor = processor_ms(process.pid)
            any_drawing, any_paint, access_page = sample()
            if drawn is None and any_drawing:
                drawn = now
            if painted is None and any_paint:
                painted = now
            if shown is None and access_page:
                shown = now
            time.sleep(0.004)
        mapped = next(iter(maps[maps_before:]), None)
        if mapped is None:
            sys.exit("the window was never seen being mapped")
        return {name: (moment - started) * 1000 for name, moment in
                (("mapped", mapped), ("window drawn", drawn), ("first paint", painted), ("command started", watch.opened),
                 ("command answered", watch.answered), ("access page", shown))} | {
                "mapped to answered": (watch.answered - mapped) * 1000,
                "processor time to answer": processor}
    finally:
        process.terminate()
        process.wait()
        watch.close()
        shutil.rmtree(data, ignore_errors=True)

results = [[] for _ in PROGRAMS]
one_run(PROGRAMS[0])  # warms the file cache and the X server; not counted
for round_number in range(ROUNDS):
    order = list(range(len(PROGRAMS)))
    if round_number % 2:
        order.reverse()
    for index in order:
        results[index].append(one_run(PROGRAMS[index]))

def median(index, name):
    return statistics.median(run[name] for run in results[index])

names = list(results[0][0].keys())
print(f"Window start-up under Xvfb, milliseconds from process start, median of {ROUNDS} runs each")
for index, program in enumerate(PROGRAMS):
    print(f"  {'build' if index == 0 else 'baseline'}: {program}")
header = f"{'':24}{'build':>10}"
if len(PROGRAMS) > 1:
    header += f"{'baseline':>10}{'ratio':>8}"
print(header)
for name in names:
    line = f"{name:24}{median(0, name):>10.0f}"
    if len(PROGRAMS) > 1:
        line += f"{median(1, name):>10.0f}{median(0, name) / median(1, name):>8.2f}"
    print(line)
print("(\"mapped to answered\" is counted from the window being mapped instead of the process start;")
print(" \"processor time to answer\" is the user and system time of the program and WebKit's processes")
print(" until the first command was answered, which a busy machine inflates far less than waiting)")
for index, program in enumerate(PROGRAMS):
    spread = ", ".join(f"{run['command answered']:.0f}" for run in results[index])
    print(f"  command answered, every run, {'build' if index == 0 else 'baseline'}: {spread}")
PY
