#!/usr/bin/env bash
# Builds, installs and packages the game the way someone whose umask is 077 would (hardened
# systems set it): a copy of the source tree as such a checkout has it, a build tree of its
# own, cmake --install into a new prefix and into a DESTDIR stage, and the Debian package.
# Whatever the umask, every folder must be 0755 and every file 0644, the launcher and the game
# program 0755: a folder left drwx------ keeps the game from everyone but root. The package
# is built twice, from two folders, and must come out byte for byte the same.
# Usage: umask_test.sh
set -euo pipefail
umask 077
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
tmp=$(mktemp -d /tmp/ukladanka_umask_test.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "umask_test: $*" >&2; exit 1; }

# The source as a checkout made under this umask: its files 0600, its folders 0700. Build trees
# inside the source folder stay behind.
mkdir "$tmp/source"
tar -C "$source_dir" --exclude-tag-all=CMakeCache.txt --exclude=.git -cf - . |
  tar -C "$tmp/source" --no-same-permissions -xf -
build="$tmp/build"
{ cmake -S "$tmp/source" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DUKLADANKA_TESTS=OFF &&
  cmake --build "$build" -j2; } > "$tmp/build.log" 2>&1 || { cat "$tmp/build.log"; fail "the build failed"; }

# Every entry of a tree, read as "MODE TYPE /PATH" lines on standard input, has its mode:
# folders 0755, files 0644, the programs 0755. $1 names the tree, the other arguments are the
# programs' paths in it.
check_modes() {
  local what=$1 mode type path expected bad=""; shift
  local programs=" $* "
  while read -r mode type path; do
    case $type in
      d) expected=755 ;;
      f) expected=644; [[ $programs != *" $path "* ]] || expected=755 ;;
      *) bad+="$path is not a folder nor a file"$'\n'; continue ;;
    esac
    [ "$mode" = "$expected" ] || bad+="$path is $mode, not $expected"$'\n'
  done
  [ -z "$bad" ] || fail "$what:"$'\n'"$bad"
}

# The install makes the prefix, and with DESTDIR every folder of the stage down to it.
cmake --install "$build" --prefix "$tmp/prefix" > "$tmp/install.log" ||
  { cat "$tmp/install.log"; fail "cmake --install failed"; }
DESTDIR="$tmp/stage" cmake --install "$build" --prefix /usr > "$tmp/stage.log" ||
  { cat "$tmp/stage.log"; fail "staged install failed"; }
[ -x "$tmp/prefix/bin/ukladanka" ] || fail "no launcher installed"
find "$tmp/prefix" -printf '%m %y /%P\n' | check_modes "cmake --install" /bin/ukladanka /libexec/ukladanka/ukladanka
find "$tmp/stage" -mindepth 1 -printf '%m %y /%P\n' |
  check_modes "cmake --install with DESTDIR" /usr/bin/ukladanka /usr/libexec/ukladanka/ukladanka

# dpkg-deb -c lists "drwxr-xr-x root/root SIZE DATE TIME ./PATH"; the modes go back to octal.
export SOURCE_DATE_EPOCH=1700000000
for out in first second; do
  mkdir "$tmp/$out"
  (cd "$tmp/$out" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/$out/deb") > "$tmp/cpack.log" 2>&1 ||
    { cat "$tmp/cpack.log"; fail "cpack failed"; }
done
deb=$(ls "$tmp"/first/deb/ukladanka_*.deb)
cmp "$deb" "$tmp/second/deb/${deb##*/}" || fail "two builds of the package from two folders differ"
dpkg-deb -c "$deb" | awk '{
    m = substr($1, 2); octal = ""
    for (i = 0; i < 3; i++) {
      d = 0; t = substr(m, 3 * i + 1, 3)
      if (substr(t, 1, 1) == "r") d += 4
      if (substr(t, 2, 1) == "w") d += 2
      if (substr(t, 3, 1) == "x") d += 1
      octal = octal d
    }
    type = substr($1, 1, 1) == "d" ? "d" : substr($1, 1, 1) == "-" ? "f" : "other"
    path = substr($6, 2); sub("/$", "", path)
    print octal, type, path
  }' | check_modes "the Debian package" /usr/games/ukladanka /usr/libexec/ukladanka/ukladanka
echo "umask_test: built, installed and packaged under umask 077: folders 0755, files 0644, programs 0755"
