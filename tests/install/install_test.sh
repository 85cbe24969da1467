#!/usr/bin/env bash
# Installs the game the way a player or a packager would and starts the installed copy.
# Usage: install_test.sh BUILD_DIR APP_ID
#   1. cmake --install into a fresh prefix: every file in its place, the desktop entry and the
#      AppStream file valid and named after the application id, the icons PNGs of their sizes,
#      the data files the committed ones.
#   2. the same tree staged with DESTDIR under another prefix, as a package build does.
#   3. both launchers started from folders without any data file, on an X server of their
#      own (launch_installed.sh): the first frame shows, the window's class is the desktop
#      entry's StartupWMClass, Escape ends the game with 0, and so do SIGINT, SIGTERM and
#      SIGHUP sent to the launcher; a missing data file, a missing game program or a launcher
#      that cannot find its own folder end it with 1 and one line saying why, which is also
#      shown in a dialog (by stand-ins for zenity, kdialog and xmessage) when standard
#      error is not a terminal; a quit signal to the launcher while that dialog is up ends
#      the dialog too.
set -euo pipefail
build=$(cd "$1" && pwd)
app_id=$2
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)

tmp=$(mktemp -d /tmp/ukladanka_install_test.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "install_test: $*" >&2; exit 1; }

prefix="$tmp/prefix"
cmake --install "$build" --prefix "$prefix" > "$tmp/install.log" || { cat "$tmp/install.log"; fail "cmake --install failed"; }

[ -x "$prefix/bin/ukladanka" ] || fail "no executable launcher in bin/"
[ -x "$prefix/libexec/ukladanka/ukladanka" ] || fail "no game program in libexec/ukladanka/"
# The data folder holds exactly the files of the game's table, as the game asks for them.
data_files=$("$build/ukladanka_facts" data_files) || fail "ukladanka_facts cannot list the data files"
[ "$(ls "$prefix/share/ukladanka" | sort)" = "$(sort <<< "$data_files")" ] ||
  fail "share/ukladanka/ holds $(ls "$prefix/share/ukladanka" | tr '\n' ' ')instead of the game's data files"
for f in $data_files; do
  cmp -s "$source_dir/assets/$f" "$prefix/share/ukladanka/$f" || fail "share/ukladanka/$f is not assets/$f"
done
for f in copyright LICENSE-DejaVu.txt changelog.gz; do
  [ -s "$prefix/share/doc/ukladanka/$f" ] || fail "share/doc/ukladanka/$f missing"
done
gzip -t "$prefix/share/man/man6/ukladanka.6.gz" || fail "manual page missing or damaged"

entry="$prefix/share/applications/$app_id.desktop"
desktop-file-validate "$entry" || fail "desktop-file-validate rejects $entry"
grep -qx 'Exec=ukladanka' "$entry" || fail "the desktop entry does not start the launcher"
grep -qx 'Icon=ukladanka' "$entry" || fail "the desktop entry does not name the icon"
window_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ -n "$window_class" ] || fail "the desktop entry has no StartupWMClass"

# Software centres read the AppStream file. validate-tree also checks that the desktop entry
# it names as launchable is installed; it fails on any error or warning.
metainfo="$prefix/share/metainfo/$app_id.metainfo.xml"
[ -f "$metainfo" ] || fail "no share/metainfo/$app_id.metainfo.xml"
appstreamcli validate-tree --no-net "$prefix" > "$tmp/appstream.log" 2>&1 ||
  { cat "$tmp/appstream.log"; fail "appstreamcli finds errors or warnings"; }
grep -q "<id>$app_id</id>" "$metainfo" || fail "the AppStream file's id is not $app_id"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
  fail "the AppStream file does not launch $app_id.desktop"
for s in 16 24 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${s}x${s}/apps/ukladanka.png"
  [ -f "$icon" ] || fail "icon ${s}x${s} missing"
  file -b "$icon" | grep -q "PNG image data, $s x $s, 8-bit/color RGBA" || fail "icon ${s}x${s} is $(file -b "$icon")"
done

# A package build stages the tree under DESTDIR; the staged launcher must not need /opt.
stage="$tmp/stage"
DESTDIR="$stage" cmake --install "$build" --prefix /opt/ukladanka > "$tmp/stage.log" || { cat "$tmp/stage.log"; fail "staged install failed"; }

"$source_dir/tests/e2e/with_xvfb.sh" "$here/launch_installed.sh" "$prefix" "$stage/opt/ukladanka" "$tmp" "$window_class"
echo "install_test: all checks passed"
