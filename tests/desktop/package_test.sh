#!/usr/bin/env bash
# Checks the Debian package that scripts/package builds: its control fields and dependencies,
# its file list, the desktop entry and AppStream metadata as validated by the desktop tools,
# the icons against the project's icon files, and the program unpacked from it (not installed)
# starting with an empty data directory until the registry file appears. Ends with one line
# "package: N passed, N failed". Run under xvfb-run and dbus-run-session.
# Usage: package_test.sh <package .deb>
set -uo pipefail

package=$1
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
icons="$here/../../assets/icons"
source "$here/ferno_run.sh"

app_id=tz.jaleko.ferno
root="$work/root"
passed=0
trap 'status=$?; echo "package: $passed passed, $((status != 0)) failed"; cleanup' EXIT

ok() {
  passed=$((passed + 1))
  echo "ok: $*"
}

[ -f "$package" ] || fail "no package at $package"
field() { dpkg-deb -f "$package" "$1"; }

# --- Control fields --------------------------------------------------------------------------

[ "$(field Package)" = ferno ] || fail "package name '$(field Package)', expected ferno"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "architecture '$(field Architecture)'"
# Names of the packages depended on, alternatives included, without version constraints.
depends=$(field Depends | tr ',|' '\n\n' | sed -e 's/(.*)//' -e 's/[[:space:]]//g')
for needed in libgtk-3-0 libwebkit2gtk-4.1-0 libsqlite3-0 zlib1g; do
  grep -qx "$needed" <<<"$depends" || fail "Depends lacks $needed: $(field Depends)"
done
ok "ferno $(field Version) for $(field Architecture), depends on GTK, WebKitGTK, SQLite and zlib"

# --- File list -------------------------------------------------------------------------------

expected_files=(
  usr/bin/ferno
  usr/share/applications/$app_id.desktop
  usr/share/metainfo/$app_id.metainfo.xml
)
for size in 16 24 32 48 64 128 256 512; do
  expected_files+=("usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
expected_files+=("usr/share/icons/hicolor/512x512@2/apps/$app_id.png")

# Columns of dpkg-deb -c: mode, owner/group, size, date, time, path.
listing=$(dpkg-deb -c "$package") || fail "dpkg-deb cannot list $package"
files=$(awk '$1 ~ /^-/ { sub(/^\.\//, "", $6); print $6 }' <<<"$listing" | sort)
diff <(printf '%s\n' "${expected_files[@]}" | sort) <(echo "$files") >"$work/files.diff" ||
  fail "the package's files differ from the expected ones (< expected, > packaged): $(cat "$work/files.diff")"
awk '$2 != "root/root" { exit 1 }' <<<"$listing" || fail "entries not owned by root: $listing"
awk '$6 == "./usr/bin/ferno" && $1 != "-rwxr-xr-x" { exit 1 }
     $6 != "./usr/bin/ferno" && $1 ~ /^-/ && $1 != "-rw-r--r--" { exit 1 }
     $1 ~ /^d/ && $1 != "drwxr-xr-x" { exit 1 }' <<<"$listing" ||
  fail "unexpected permissions: $listing"
ok "the package holds exactly the program, its desktop entry, metadata and $((${#expected_files[@]} - 3)) icons, owned by root"

dpkg-deb -x "$package" "$root" || fail "dpkg-deb cannot unpack $package"

# --- Desktop entry and AppStream metadata ----------------------------------------------------

desktop="$root/usr/share/applications/$app_id.desktop"
metainfo="$root/usr/share/metainfo/$app_id.metainfo.xml"
desktop-file-validate "$desktop" >"$work/validate.out" 2>&1 || fail "desktop-file-validate: $(cat "$work/validate.out")"
entry() { sed -n "s/^$1=//p" "$desktop"; }
[ -x "$root/usr/bin/$(entry Exec)" ] || fail "the entry starts '$(entry Exec)', which the package does not install"
[ "$(entry Icon)" = "$app_id" ] || fail "the entry's icon is '$(entry Icon)', expected $app_id"
[[ ";$(entry Categories)" == *";Office;"* && ";$(entry Categories)" == *";Finance;"* ]] ||
  fail "categories '$(entry Categories)' lack Office or Finance"
[ -n "$(entry Name)" ] && [ -n "$(entry Comment)" ] || fail "the entry has no name or comment"
ok "desktop-file-validate accepts the entry; it starts the packaged program with the packaged icon"

appstreamcli validate --no-net "$metainfo" >"$work/validate.out" 2>&1 ||
  fail "appstreamcli validate: $(cat "$work/validate.out")"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
  fail "the metadata does not launch $app_id.desktop"
grep -q "<binary>$(entry Exec)</binary>" "$metainfo" || fail "the metadata does not name the program $(entry Exec)"
grep -q "<release version=\"$(field Version)\"" "$metainfo" || fail "the metadata has no release $(field Version)"
ok "appstreamcli validates the metadata; it names the entry, the program and this version"

# --- Icons -----------------------------------------------------------------------------------

# The project's own images of each size that has one: the ICO's frames, and the 128 px PNG.
declare -A reference
while read -r width index; do
  reference[$width]="$icons/icon.ico[$index]"
done < <(identify -format '%w %p\n' "$icons/icon.ico")
reference[128]="$icons/128x128.png"

for directory in "$root"/usr/share/icons/hicolor/*/apps; do
  name=$(basename "$(dirname "$directory")")
  size=${name%%x*}
  [[ "$name" == *@2 ]] && size=$((size * 2))
  icon="$directory/$app_id.png"
  [ "$(identify -format '%m %wx%h' "$icon")" = "PNG ${size}x${size}" ] ||
    fail "$name: $(identify -format '%m %wx%h' "$icon"), expected a ${size}x${size} PNG"
  if [ -n "${reference[$size]:-}" ]; then
    compare -metric AE "${reference[$size]}" "$icon" null: 2>/dev/null ||
      fail "$name: the pixels differ from ${reference[$size]}"
  fi
done
ok "every icon is a PNG of its directory's size, with the pixels of the project's icon files"

# --- The packaged program --------------------------------------------------------------------

ldd "$root/usr/bin/ferno" >"$work/ldd.out" 2>&1 || fail "ldd: $(cat "$work/ldd.out")"
! grep -q "not found" "$work/ldd.out" || fail "libraries missing: $(grep "not found" "$work/ldd.out")"

start_ferno "$root/usr/bin/ferno"
ok "the unpacked program started and its page created the registry in the empty data directory"

# The desktop ties the window to the entry by the application id and the window class.
wait_for 30 xwininfo -name "$title" >/dev/null 2>&1 || fail "no window titled '$title'"
window=$(xwininfo -name "$title" | awk '/Window id:/ { print $4 }')
window_id=$(xprop -id "$window" _GTK_APPLICATION_ID | sed -n 's/.* = "\(.*\)"$/\1/p')
[ "$window_id" = "$app_id" ] || fail "the window's application id is '$window_id', the entry's $app_id"
window_class=$(xprop -id "$window" WM_CLASS | sed -n 's/.* = "\([^"]*\)".*/\1/p')
[ "$window_class" = "$(entry StartupWMClass)" ] ||
  fail "the window's class is '$window_class', the entry's '$(entry StartupWMClass)'"
ok "the window carries the entry's application id and window class"

stop_ferno
ok "the unpacked program closed cleanly"

echo "size: $(du -k "$package" | cut -f1) KiB package, $(field Installed-Size) KiB installed"
