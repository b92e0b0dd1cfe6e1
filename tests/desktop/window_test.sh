#!/usr/bin/env bash
# The real window on a virtual display: ferno starts with an empty data directory, its
# embedded page loads and reaches the host (the registry database appears), paints, keeps a
# single window when launched again, and quits cleanly. Without a display it says so in one
# line. Run under xvfb-run and dbus-run-session (see CMakeLists.txt).
# Usage: window_test.sh <ferno binary> <screenshot to keep>
set -uo pipefail

ferno=$1
screenshot=$2
source "$(dirname "${BASH_SOURCE[0]}")/ferno_run.sh"

window_count() { xwininfo -root -tree | grep -c "\"$title\"" || true; }
page_painted() { [ "$(import -window root -format %k info: 2>/dev/null)" -gt 16 ]; }

# No display: one line on standard error and a failure status.
env -u DISPLAY -u WAYLAND_DISPLAY "$ferno" >"$work/no-display.out" 2>"$work/no-display.err"
status=$?
[ "$status" -eq 101 ] || fail "without a display the status was $status, expected 101"
[ "$(wc -l <"$work/no-display.err")" -eq 1 ] || fail "without a display: $(cat "$work/no-display.err")"
[ ! -s "$work/no-display.out" ] || fail "without a display something went to standard output"
echo "ok: no display -> $(cat "$work/no-display.err")"

start_ferno "$ferno"
echo "ok: the embedded page called the host and the registry exists"
wait_for 60 page_painted || fail "the window never showed the page"
import -window root "$screenshot" || fail "no screenshot"
echo "ok: screenshot kept at $screenshot"

geometry=$(xwininfo -name "$title" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}')
[ "$geometry" = "1440x900" ] || fail "window size $geometry, expected 1440x900"
[ "$(window_count)" -eq 1 ] || fail "expected one window titled '$title'"

# A second launch hands over to the running program and opens no second window.
timeout 30 "$ferno" >>"$work/ferno.log" 2>&1 || fail "the second launch failed"
kill -0 "$pid" 2>/dev/null || fail "the first program ended when launched again"
[ "$(window_count)" -eq 1 ] || fail "the second launch opened another window"
echo "ok: a second launch keeps the single window"

stop_ferno
echo "ok: ferno closed cleanly"
