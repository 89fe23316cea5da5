#!/usr/bin/env bash
# Inside an X session with a window manager: starts an unpacked package's
# launcher, expects the program to run in its data folder and show the start
# dialog, then asks the window manager to close the dialog and expects the
# game to end with exit code 0.
#
#   check_launcher_x.sh ROOT
set -u
root=$1
for tool in xdotool xprop wmctrl; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
program=$root/usr/libexec/flitzquast/flitzquast data=$root/usr/share/games/flitzquast

. "$(dirname "$0")/../tests/support/checks.sh"

# From another folder, as a menu would start it.
(cd / && exec "$root/usr/games/flitzquast") >"$work/out" 2>&1 &
pid=$!
running() { [ "$(readlink "/proc/$pid/exe")" = "$program" ]; }
within 10 running || fail "the launcher did not become $program"
cwd=$(readlink "/proc/$pid/cwd")
[ "$cwd" = "$data" ] || fail "the program runs in $cwd, expected $data"

find_dialog() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
    if [ "$(xprop -id "$id" -notype _NET_WM_NAME 2>/dev/null)" = '_NET_WM_NAME = "Flitzquast Startdialog"' ]; then
      window=$id
      return 0
    fi
  done
  return 1
}
window=
within 20 find_dialog || fail "no start dialog 'Flitzquast Startdialog' appeared"

# A taskbar groups the window under the menu entry and names it as the entry does.
entry=$(ls "$root"/usr/share/applications/*.desktop)
key() { sed -n "s/^$1=//p" "$entry"; }
class=$(xprop -id "$window" WM_CLASS | sed -n 's/.*", "\(.*\)"$/\1/p')
[ "$class" = "$(key StartupWMClass)" ] ||
  fail "the window's class is '$class', the menu entry expects '$(key StartupWMClass)'"
for property in _NET_WM_ICON_NAME WM_ICON_NAME; do
  [ "$(xprop -id "$window" -notype "$property")" = "$property = \"$(key Name)\"" ] ||
    fail "the start dialog's $property is $(xprop -id "$window" -notype "$property"), expected '$(key Name)'"
done

expect_clean_close "$window" "the game"
echo "PASS: the launcher started the game in $data; it ended on a close request"
