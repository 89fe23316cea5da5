#!/usr/bin/env bash
# Installs a build into a temporary prefix and checks what a desktop finds
# there: the launcher, the program, its music, the icon and the menu entry;
# then that the launcher runs the program in its data folder, also after
# the whole prefix has moved.
#
#   check_install.sh BUILD RESOURCES
set -u
build=$1 resources=$2
command -v convert >/dev/null || { echo "SKIP: ImageMagick is not installed"; exit 77; }

work=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log" >&2; fail "cmake --install failed"; }

while read -r kind path; do
  [ -f "$prefix/$path" ] || fail "$path is not installed"
  [ "$kind" = file ] || [ -x "$prefix/$path" ] || fail "$path is not executable"
done <<'FILES'
program bin/flitzquast
program libexec/flitzquast/flitzquast
file share/flitzquast/Music.rmi
file share/applications/flitzquast.desktop
file share/icons/hicolor/32x32/apps/flitzquast.png
FILES
cmp -s "$prefix/share/flitzquast/Music.rmi" "$resources/Music.rmi" || fail "the installed Music.rmi differs from the game's"

# The icon: a 32x32 PNG with an alpha channel, showing the program's icon.
icon=$prefix/share/icons/hicolor/32x32/apps/flitzquast.png
header=$(od -An -tx1 -j12 -N14 "$icon" | tr -d ' \n')
[ "$header" = 4948445200000020000000200806 ] || fail "the icon is not a 32x32 RGBA PNG (IHDR bytes $header)"
# Over a colour the icon does not use, so that transparency must match too.
flatten() { convert "$1" -background '#FF00FF' -flatten -depth 8 rgb:-; }
cmp -s <(flatten "$icon") <(flatten "$resources/MainIcon.ico[0]") || fail "the icon's pixels differ from MainIcon.ico"

entry=$prefix/share/applications/flitzquast.desktop
for line in "Type=Application" "Name=Der Flitzquast" "Icon=flitzquast" "Categories=Game;ArcadeGame;" \
            "Exec=$prefix/bin/flitzquast"; do
  grep -qxF "$line" "$entry" || fail "the desktop entry lacks the line '$line'"
done
grep -q '^Comment=..' "$entry" || fail "the desktop entry has no comment"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" || fail "desktop-file-validate rejects the entry"
else
  echo "note: desktop-file-validate (desktop-file-utils) is not installed; entry not validated"
fi

# The launcher execs the program in place of itself, in the data folder.
root=$work/moved
cp -a "$prefix" "$root"
rm -rf "$prefix"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$root/bin/flitzquast" >"$work/out" 2>&1 &
pid=$!
running() { [ "$(readlink "/proc/$pid/exe")" = "$root/libexec/flitzquast/flitzquast" ]; }
for _ in $(seq 100); do running && break; sleep 0.1; done
running || { cat "$work/out" >&2; fail "the launcher did not become $root/libexec/flitzquast/flitzquast"; }
cwd=$(readlink "/proc/$pid/cwd")
[ "$cwd" = "$root/share/flitzquast" ] || fail "the program runs in $cwd, expected $root/share/flitzquast"
echo "PASS: installed layout, icon, desktop entry, launcher"
