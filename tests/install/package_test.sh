#!/usr/bin/env bash
# Builds the Debian package from a built tree and checks it the way Debian would: lintian
# with no error and no warning, the games layout, and the runtime packages of Allegro and
# libpng as dependencies. The package is built into a scratch folder; nothing is installed.
# Usage: package_test.sh BUILD_DIR APP_ID
set -euo pipefail
build=$(cd "$1" && pwd)
app_id=$2
tmp=$(mktemp -d /tmp/ukladanka_package_test.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "package_test: $*" >&2; exit 1; }

(cd "$tmp" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/out") > "$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log"; fail "cpack failed"; }
deb=$(ls "$tmp"/out/ukladanka_*.deb)

status=0
lintian --fail-on error,warning "$deb" > "$tmp/lintian.log" 2>&1 || status=$?
grep -v 'running with root privileges' "$tmp/lintian.log" || true
[ "$status" -eq 0 ] || fail "lintian reports errors or warnings"

dpkg-deb -c "$deb" > "$tmp/contents"
data_files=$("$build/ukladanka_facts" data_files) || fail "ukladanka_facts cannot list the data files"
for path in ./usr/games/ukladanka ./usr/libexec/ukladanka/ukladanka \
            $(sed 's|^|./usr/share/ukladanka/|' <<< "$data_files") \
            ./usr/share/applications/$app_id.desktop ./usr/share/metainfo/$app_id.metainfo.xml \
            ./usr/share/doc/ukladanka/copyright; do
  grep -q " $path\$" "$tmp/contents" || fail "$path is not in the package"
done
grep -q ' ./usr/bin/' "$tmp/contents" && fail "the launcher was left in /usr/bin"

depends=$(dpkg-deb -f "$deb" Depends)
for p in liballegro4.4 libpng16-16; do
  [[ ", $depends," == *", $p "* ]] || fail "Depends ($depends) lacks $p"
done
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section is not games"

# The launcher, moved to /usr/games, still reaches the data folder and the program: follow
# its two paths from where it now lies.
dpkg-deb -x "$deb" "$tmp/root"
launcher="$tmp/root/usr/games/ukladanka"
bin_dir="$tmp/root/usr/games"
data=$(sed -n 's/^data_dir="\$bin_dir\/\(.*\)"$/\1/p' "$launcher")
game=$(sed -n 's/^game="\$bin_dir\/\(.*\)"$/\1/p' "$launcher")
first_file=$(head -n 1 <<< "$data_files")
[ -n "$data" ] && [ -f "$bin_dir/$data/$first_file" ] || fail "the launcher's data folder '$data' has no $first_file"
[ -n "$game" ] && [ -x "$bin_dir/$game" ] || fail "the launcher's program '$game' is not there"
file -b "$tmp/root/usr/libexec/ukladanka/ukladanka" | grep -q ', stripped' || fail "the game program is not stripped"
echo "package_test: $(basename "$deb"): lintian clean, Depends: $depends"
