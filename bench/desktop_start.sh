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
#   first paint  the page first draws there: a pixel that is neither white nor GTK's light fill
#                (desktop_window.py says exactly what is looked at);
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
  dbus-run-session -- python3 - "$here/bench" "${FERNO_START_RUNS:-9}" "${builds[@]}" <<'PY'
import ctypes, os, select, shutil, statistics, struct, subprocess, sys, tempfile, threading, time

sys.path.insert(0, sys.argv[1])
from desktop_window import Screen, look, processor_ms, watch_maps

ROUNDS = int(sys.argv[2])
PROGRAMS = sys.argv[3:]
TIMEOUT = 60.0
maps = watch_maps()
screen = Screen()

# --- The data directory: registry created, its write-ahead log removed (inotify) -----------

IN_CREATE, IN_DELETE = 0x100, 0x200
libc = ctypes.CDLL("libc.so.6")
libc.inotify_init1.argtypes = [ctypes.c_int]
libc.inotify_add_watch.argtypes = [ctypes.c_int, ctypes.c_char_p, ctypes.c_uint32]

class DataWatch:
    """Watches the data directory on a thread of its own, so each moment is taken as it happens."""

    def __init__(self, directory):
        self.fd = libc.inotify_init1(os.O_CLOEXEC | os.O_NONBLOCK)
        if self.fd < 0 or libc.inotify_add_watch(self.fd, directory.encode(), IN_CREATE | IN_DELETE) < 0:
            sys.exit("inotify is not available")
        self.opened = self.answered = None
        self.stopping = False
        self.thread = threading.Thread(target=self.watch, daemon=True)
        self.thread.start()

    def watch(self):
        while not self.stopping:
            if not select.select([self.fd], [], [], 0.05)[0]:
                continue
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
        self.stopping = True
        self.thread.join()
        os.close(self.fd)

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
            if processor is None and watch.answered is not None:
                processor = processor_ms(process.pid)
            any_drawing, any_paint, access_page = look(screen)
            if drawn is None and any_drawing:
                drawn = now
            if painted is None and any_paint:
                painted = now
            if shown is None and access_page:
                shown = now
            time.sleep(0.01)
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

def paired(name):
    """Median of the rounds' own ratios: each round ran both builds back to back."""
    return statistics.median(new[name] / old[name] for new, old in zip(results[0], results[1]))

names = list(results[0][0].keys())
print(f"Window start-up under Xvfb, milliseconds from process start, median of {ROUNDS} runs each")
for index, program in enumerate(PROGRAMS):
    print(f"  {'build' if index == 0 else 'baseline'}: {program}")
header = f"{'':26}{'build':>8}"
if len(PROGRAMS) > 1:
    header += f"{'baseline':>10}{'ratio':>8}{'paired':>8}"
print(header)
for name in names:
    line = f"{name:26}{median(0, name):>8.0f}"
    if len(PROGRAMS) > 1:
        line += f"{median(1, name):>10.0f}{median(0, name) / median(1, name):>8.2f}{paired(name):>8.2f}"
    print(line)
print("""\
"mapped to answered" is counted from the window being mapped instead of the process start.
"processor time to answer" is the user and system time of the program and WebKit's processes
until the first command was answered, which a busy machine inflates far less than waiting.""")
if len(PROGRAMS) > 1:
    print('"ratio" divides the medians; "paired" is the median of each round\'s own ratio.')
for index, program in enumerate(PROGRAMS):
    spread = ", ".join(f"{run['command answered']:.0f}" for run in results[index])
    print(f"command answered, every run, {'build' if index == 0 else 'baseline'}: {spread}")
PY
