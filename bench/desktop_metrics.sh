#!/usr/bin/env bash
# Prints the desktop program's figures: start to first paint of the window (median of 5 runs
# under Xvfb, each with a fresh data directory), binary size, resident memory after start,
# and the size of the embedded interface (gzip).
# Usage: bench/desktop_metrics.sh [build directory]   (default: build/; builds `ferno` if missing)
# Needs only what the build and the tests already need (xvfb-run, python3, gzip).
# Start-up side by side with an earlier build, step by step: bench/desktop_start.sh.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$here/build}" && pwd)"
ferno="$build/host/app/ferno"
interface="$build/host/app/interface"

[ -x "$ferno" ] || cmake --build "$build" --target ferno >/dev/null

kib() { echo "$(( ($1 + 512) / 1024 )) KiB"; }
gzip_total() { local sum=0 file; for file in "$@"; do sum=$((sum + $(gzip -9 -c "$file" | wc -c))); done; echo "$sum"; }

echo "binary size:                 $(kib "$(stat -c %s "$ferno")") ($ferno)"
stripped="$(mktemp)"
strip -o "$stripped" "$ferno"
echo "binary size, stripped:       $(kib "$(stat -c %s "$stripped")")"
rm -f "$stripped"
mapfile -t bundle < <(find "$interface/static" -type f \( -name '*.js' -o -name '*.css' \))
mapfile -t everything < <(find "$interface" -type f)
echo "interface bundle (js+css):   $(kib "$(gzip_total "${bundle[@]}")") gzip, ${#bundle[@]} files"
echo "all embedded files:          $(kib "$(gzip_total "${everything[@]}")") gzip, ${#everything[@]} files"

# The window is found by sampling the screen through Xlib: "first paint" is the first moment
# the page draws in the window's centre (see desktop_window.py); "first host command" is when
# the registry file appears, which the first command creates.
xvfb-run --auto-servernum --server-args="-screen 0 1600x1000x24" python3 - "$here/bench" "$ferno" <<'PY'
import os, shutil, statistics, subprocess, sys, tempfile, time

sys.path.insert(0, sys.argv[1])
from desktop_window import Screen, look, process_tree

RUNS = 5
TIMEOUT = 120.0
screen = Screen()

def rss_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        return next(int(line.split()[1]) for line in status if line.startswith("VmRSS:"))

def pss_kib(pid):  # resident memory with shared pages split between the processes using them
    with open(f"/proc/{pid}/smaps_rollup") as rollup:
        return next(int(line.split()[1]) for line in rollup if line.startswith("Pss:"))

def one_run(ferno):
    data = tempfile.mkdtemp(prefix="ferno-bench-")
    registry = os.path.join(data, "tz.jaleko.ferno", "ferno-global.sqlite3")
    started = time.monotonic()
    program = subprocess.Popen([ferno], env=dict(os.environ, XDG_DATA_HOME=data),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    first_call = first_paint = None
    try:
        while first_paint is None or first_call is None:
            now = time.monotonic() - started
            if now > TIMEOUT or program.poll() is not None:
                sys.exit("ferno did not show its page")
            if first_call is None and os.path.exists(registry):
                first_call = now
            if first_paint is None and look(screen)[1]:
                first_paint = now
            time.sleep(0.01)
        time.sleep(3)  # let start-up settle before reading memory
        tree = process_tree(program.pid)
        return (first_paint, first_call, rss_kib(program.pid), sum(pss_kib(pid) for pid in tree), len(tree))
    finally:
        program.terminate()
        program.wait()
        shutil.rmtree(data, ignore_errors=True)

runs = [one_run(sys.argv[2]) for _ in range(RUNS)]
ms = lambda seconds: f"{seconds * 1000:.0f} ms"
paints = [run[0] for run in runs]
print(f"start to first paint:        {ms(statistics.median(paints))} median of {RUNS} "
      f"(runs: {', '.join(ms(p) for p in paints)})")
print(f"start to first host command: {ms(statistics.median(run[1] for run in runs))} median")
print(f"resident memory after start: {statistics.median(run[2] for run in runs)} KiB RSS of ferno; "
      f"{statistics.median(run[3] for run in runs)} KiB PSS of ferno and its {runs[0][4] - 1} WebKit processes")
PY
