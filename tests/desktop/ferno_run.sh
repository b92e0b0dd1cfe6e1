# Shared by the scripts that start the real program on a virtual display: a temporary data
# directory for the run, waiting while the program lives, failing with its output, and ending
# it as the desktop does. Source it; it sets work, registry, title and pid, and cleans up on exit.

work=$(mktemp -d)
# The platform's per-user data directory: XDG_DATA_HOME joined with the application id.
export XDG_DATA_HOME="$work/share"
registry="$XDG_DATA_HOME/tz.jaleko.ferno/ferno-global.sqlite3"
title="FERNO - Jaleko Management System"
pid=""

cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid"; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  echo "--- ferno output ---"
  cat "$work/ferno.log" 2>/dev/null
  exit 1
}

# Waits up to $1 seconds for the command in the remaining arguments to succeed.
wait_for() {
  local seconds=$1
  shift
  for ((tick = 0; tick < seconds * 4; tick++)); do
    "$@" && return 0
    kill -0 "$pid" 2>/dev/null || fail "ferno exited early"
    sleep 0.25
  done
  return 1
}

# Starts the program $1 in the background and waits until its page has called the host, which
# creates the registry database.
start_ferno() {
  "$1" >"$work/ferno.log" 2>&1 &
  pid=$!
  wait_for 60 test -f "$registry" || fail "the page never reached the host ($registry missing)"
}

# Quits the program as closing the window does; it must exit with status 0.
stop_ferno() {
  kill -TERM "$pid"
  wait "$pid"
  local status=$?
  pid=""
  [ "$status" -eq 0 ] || fail "ferno quit with status $status"
}
