#!/usr/bin/env bash
# Installs a build into a temporary prefix and checks what a desktop finds
# there (check_layout.sh); then that the launcher runs the program in its
# data folder, also after the whole prefix has moved.
#
#   check_install.sh BUILD RESOURCES
set -u
build=$1 resources=$2
command -v convert >/dev/null || { echo "SKIP: ImageMagick is not installed"; exit 77; }

. "$(dirname "$0")/../tests/support/checks.sh"

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log" >&2; fail "cmake --install failed"; }

"$(dirname "$0")/check_layout.sh" "$prefix" bin share/flitzquast "$prefix/bin/flitzquast" "$resources" || exit $?
for debian_only in games share/games; do
  [ ! -e "$prefix/$debian_only" ] || fail "a plain install also made $debian_only/, which only the Debian package has"
done

# The launcher execs the program in place of itself, in the data folder.
root=$work/moved
cp -a "$prefix" "$root"
rm -rf "$prefix"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$root/bin/flitzquast" >"$work/out" 2>&1 &
pid=$!
running() { [ "$(readlink "/proc/$pid/exe")" = "$root/libexec/flitzquast/flitzquast" ]; }
within 10 running || fail "the launcher did not become $root/libexec/flitzquast/flitzquast"
cwd=$(readlink "/proc/$pid/cwd")
[ "$cwd" = "$root/share/flitzquast" ] || fail "the program runs in $cwd, expected $root/share/flitzquast"
echo "PASS: installed layout, icons, desktop entry, metadata, man page, launcher"
