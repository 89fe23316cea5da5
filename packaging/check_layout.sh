#!/usr/bin/env bash
# Checks an installed tree as a desktop sees it: the launcher, the program,
# its music, the icons, the menu entry, the metadata, the man page and the
# license. Shared by the tests of `cmake --install` and of the package.
#
#   check_layout.sh ROOT BIN_DIR DATA_DIR EXEC RESOURCES
#     ROOT       the prefix (for the package: its unpacked /usr)
#     BIN_DIR    the launcher's folder under ROOT (bin, games)
#     DATA_DIR   the music's folder under ROOT
#     EXEC       what the menu entry must start
set -u
root=$1 bin_dir=$2 data_dir=$3 exec_line=$4 resources=$5
id=de.flitzquast.flitzquast
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v convert >/dev/null || { echo "SKIP: ImageMagick is not installed"; exit 77; }

while read -r kind path; do
  [ -f "$root/$path" ] || fail "$path is not installed"
  [ "$kind" = file ] || [ -x "$root/$path" ] || fail "$path is not executable"
done <<FILES
program $bin_dir/flitzquast
program libexec/flitzquast/flitzquast
file $data_dir/Music.rmi
file share/applications/$id.desktop
file share/metainfo/$id.metainfo.xml
file share/icons/hicolor/32x32/apps/flitzquast.png
file share/icons/hicolor/64x64/apps/flitzquast.png
file share/icons/hicolor/128x128/apps/flitzquast.png
file share/icons/hicolor/256x256/apps/flitzquast.png
file share/man/man6/flitzquast.6.gz
file share/doc/flitzquast/copyright
file share/doc/flitzquast/changelog.gz
FILES
cmp -s "$root/$data_dir/Music.rmi" "$resources/Music.rmi" || fail "the installed Music.rmi differs from the game's"

# Each icon: an RGBA PNG of its size, showing the program's icon with every
# pixel enlarged to a square block (nearest neighbour, no smoothing).
# Flattened over a colour the icon does not use, so transparency must match too.
flatten() { convert "$1" -background '#FF00FF' -flatten -depth 8 rgb:-; }
for size in 32 64 128 256; do
  icon=$root/share/icons/hicolor/${size}x${size}/apps/flitzquast.png
  header=$(od -An -tx1 -j12 -N14 "$icon" | tr -d ' \n')
  expected=$(printf '49484452%08x%08x0806' "$size" "$size")
  [ "$header" = "$expected" ] || fail "the ${size}x${size} icon is not a ${size}x${size} RGBA PNG (IHDR bytes $header)"
  cmp -s <(flatten "$icon") <(convert "$resources/MainIcon.ico[0]" -sample "${size}x${size}" -background '#FF00FF' -flatten -depth 8 rgb:-) ||
    fail "the ${size}x${size} icon is not MainIcon.ico enlarged pixel for pixel"
done

entry=$root/share/applications/$id.desktop
for line in "Type=Application" "Name=Der Flitzquast" "Icon=flitzquast" "Categories=Game;ArcadeGame;" "Exec=$exec_line"; do
  grep -qxF "$line" "$entry" || fail "the desktop entry lacks the line '$line'"
done
grep -q '^Comment=..' "$entry" || fail "the desktop entry has no comment"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" || fail "desktop-file-validate rejects the entry"
else
  echo "note: desktop-file-validate (desktop-file-utils) is not installed; entry not validated"
fi

metainfo=$root/share/metainfo/$id.metainfo.xml
grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "the metadata does not launch $id.desktop"
if command -v appstreamcli >/dev/null; then
  "$(dirname "$0")/check_appstream.sh" validate "$metainfo" || fail "appstreamcli rejects the metadata"
else
  echo "note: appstreamcli (appstream) is not installed; metadata not validated"
fi

# The man page renders without a warning from groff.
page=$root/share/man/man6/flitzquast.6.gz
if command -v man >/dev/null; then
  warnings=$(man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "the man page renders with warnings: $warnings"
  man -l "$page" 2>/dev/null | grep -q 'takes no options' || fail "the man page does not render"
else
  gzip -dc "$page" | grep -q '^\.TH FLITZQUAST 6 ' || fail "flitzquast.6.gz is not the man page"
  echo "note: man (man-db) is not installed; man page not rendered"
fi

head -n1 "$root/share/doc/flitzquast/copyright" |
  grep -qxF 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in Debian's machine-readable format"
gzip -dc "$root/share/doc/flitzquast/changelog.gz" | head -n1 | grep -q '^flitzquast (' || fail "changelog.gz is not the changelog"
exit 0
