#!/usr/bin/env bash
# Installs the Windows setup program silently under Wine, in a Wine prefix of its own, and
# checks what a user would find: the program with its icon, the Start-menu entry and the entry
# among the installed programs. Then uninstalls it silently and checks that the program is gone
# while a group's file and a backup stay.
# Usage: tests/windows/setup_test.sh dist/FERNO-<version>-setup.exe
set -euo pipefail
setup="$(realpath "$1")"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
export WINEDEBUG=-all
WINEPREFIX="$(mktemp -d)"
export WINEPREFIX
trap '"$wineserver" -k 2>/dev/null || true; rm -rf "$WINEPREFIX"' EXIT

checks=0
failures=0
check() {  # check "what" test-arguments...
  local what="$1"
  shift
  checks=$((checks + 1))
  if "$@"; then echo "  ok: $what"; else echo "  FAILED: $what"; failures=$((failures + 1)); fi
}
has_icon_of() {  # the program carries every image of the icon file among its resources
  python3 - "$1" "$2" <<'PY'
import struct, sys
icon = open(sys.argv[1], "rb").read()
program = open(sys.argv[2], "rb").read()
count = struct.unpack_from("<H", icon, 4)[0]
images = [struct.unpack_from("<II", icon, 6 + 16 * i + 8) for i in range(count)]
sys.exit(0 if count > 0 and all(icon[o:o + s] in program for s, o in images) else 1)
PY
}
uninstall_entry() { grep -A12 -F '[Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\FERNO]' "$WINEPREFIX/user.reg"; }

"$wine" wineboot --init >/dev/null 2>&1
"$wineserver" -w
user_home="$WINEPREFIX/drive_c/users/$(id -un)"
local_data="$user_home/AppData/Local"
program_dir="$local_data/Programs/FERNO"
shortcut="$user_home/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/FERNO.lnk"

echo "Silent install of $(basename "$setup")"
"$wine" "$setup" /S
"$wineserver" -w
check "ferno.exe installed for the user" test -f "$program_dir/ferno.exe"
check "ferno.exe is a window program (no console)" bash -c "x86_64-w64-mingw32-objdump -p '$program_dir/ferno.exe' | grep -q 'Subsystem.*(Windows GUI)'"
check "ferno.exe carries the FERNO icon" has_icon_of "$here/assets/icons/icon.ico" "$program_dir/ferno.exe"
check "Start-menu entry FERNO" test -f "$shortcut"
check "the entry starts ferno.exe" grep -qa "ferno.exe" "$shortcut"
check "listed among installed programs" bash -c "$(declare -f uninstall_entry); uninstall_entry | grep -q '\"DisplayName\"=\"FERNO\"'"
check "uninstaller in place" test -f "$program_dir/uninstall.exe"

# A group's file and a backup, as the program leaves them.
mkdir -p "$local_data/FERNO/workspaces" "$user_home/Documents"
printf 'SQLite format 3\0' >"$local_data/FERNO/workspaces/kikundi.sqlite3"
printf 'SQLite format 3\0' >"$user_home/Documents/FERNO-Umoja.ferno"

echo "Silent uninstall"
"$wine" "C:\\users\\$(id -un)\\AppData\\Local\\Programs\\FERNO\\uninstall.exe" /S
"$wineserver" -w
check "ferno.exe removed" test ! -e "$program_dir/ferno.exe"
check "program folder removed" test ! -e "$program_dir"
check "Start-menu entry removed" test ! -e "$shortcut"
check "no longer listed among installed programs" bash -c "! grep -qF 'Uninstall\\\\FERNO]' '$WINEPREFIX/user.reg'"
check "the group's file stays" test -f "$local_data/FERNO/workspaces/kikundi.sqlite3"
check "the backup stays" test -f "$user_home/Documents/FERNO-Umoja.ferno"

echo "Setup program under Wine: $((checks - failures)) of $checks checks passed"
[ "$failures" -eq 0 ]
