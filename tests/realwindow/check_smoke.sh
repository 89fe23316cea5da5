#!/usr/bin/env bash
# Inside an X session with a window manager: starts smoke_window and checks
# from outside its title, client geometry, pixels and input, then asks the
# window manager to close it and expects exit code 0.
#
#   check_smoke.sh PROGRAM TITLE WIDTH HEIGHT LEFT TOP
set -u
program=$1 title=$2 width=$3 height=$4 left=$5 top=$6

. "$(dirname "$0")/../support/checks.sh"
hex_bytes() { od -An -v -tx1 | tr -s ' \n' ' ' | sed 's/^ //; s/ $//; s/\([0-9a-f][0-9a-f]\)/0x\1,/g; s/,$//'; }

# A German layout has ü on a key of its own: xdotool would otherwise remap a
# spare key for it, and SDL can read that key before the new mapping.
setxkbmap de || fail "cannot switch the X server to a German keyboard layout"
"$program" "$title" "$width" "$height" "$left" "$top" >"$work/out" 2>&1 &
pid=$!

# xdotool cannot match titles with umlauts: compare _NET_WM_NAME's bytes.
expected_name=$(printf '%s' "$title" | hex_bytes)
find_window() {
  local id name
  for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
    name=$(xprop -id "$id" -notype -f _NET_WM_NAME 8x _NET_WM_NAME 2>/dev/null | sed 's/^_NET_WM_NAME = //')
    if [ "$name" = "$expected_name" ]; then window=$id; return 0; fi
  done
  return 1
}
window=
within 10 find_window || fail "no shown window of process $pid is titled '$title'"

geometry_matches() {
  xwininfo -id "$window" >"$work/info" 2>&1 || return 1
  local w h x y
  w=$(sed -n 's/^ *Width: //p' "$work/info")
  h=$(sed -n 's/^ *Height: //p' "$work/info")
  x=$(sed -n 's/^ *Absolute upper-left X: *//p' "$work/info")
  y=$(sed -n 's/^ *Absolute upper-left Y: *//p' "$work/info")
  geometry="${w}x${h} at ${x},${y}"
  [ "$geometry" = "${width}x${height} at ${left},${top}" ]
}
geometry=
within 5 geometry_matches || fail "client area is $geometry, expected ${width}x${height} at ${left},${top}"

"$program" --expected "$width" "$height" >"$work/expected.rgb"
pixels_match() {
  import -window "$window" -depth 8 "rgb:$work/shot.rgb" 2>/dev/null && cmp -s "$work/shot.rgb" "$work/expected.rgb"
}
if ! within 5 pixels_match; then
  size=$(stat -c %s "$work/shot.rgb" 2>/dev/null || echo 0)
  [ "$size" = "$(stat -c %s "$work/expected.rgb")" ] || fail "screenshot has $size bytes, expected $((width * height * 3))"
  read -r offset got want < <(cmp -l "$work/shot.rgb" "$work/expected.rgb" | head -n1)
  pixel=$(((offset - 1) / 3))
  fail "pixel ($((pixel % width)), $((pixel / width))) channel $(((offset - 1) % 3)): got octal $got, expected $want"
fi

# Input: a click in client coordinates, a key, and a character outside ASCII
# that must arrive in Windows-1252.
expect_line() { grep -qx "$1" "$work/out"; }
# Held as long as a person holds it (see game_x.py).
xdotool mousemove --window "$window" 17 23 mousedown 1 sleep 0.03 mouseup 1
within 5 expect_line "click 17 23" || fail "the click at 17,23 did not arrive"
xdotool key --delay 0 a
within 5 expect_line "key 65" || fail "key A did not arrive as VK 65"
within 5 expect_line "char 97" || fail "key A did not arrive as character 97"
xdotool key --delay 0 udiaeresis
within 5 expect_line "char 252" || fail "the key ü did not arrive as Windows-1252 character 252"
# Dead keys type as on Windows: with a letter they combine with, the letter
# both make; with any other key, the accent and that key; with Space, the
# accent alone.
chars_after() { grep '^char ' "$work/out" | tail -n +$((typed + 1)) | paste -sd ' ' -; }
enough_typed() { [ "$(chars_after | wc -w)" -ge "$(wc -w <<<"$want")" ]; }
while IFS='|' read -r keys want; do
  typed=$(grep -c '^char ' "$work/out")
  # shellcheck disable=SC2086 # one key a word
  xdotool key --delay 50 $keys
  within 5 enough_typed
  after=$(chars_after)
  [ "$after" = "$want" ] || fail "the keys $keys typed '$after', expected '$want'"
done <<'KEYS'
dead_circumflex 5|char 94 char 53
dead_acute e|char 233
dead_circumflex a|char 226
dead_circumflex space|char 94
KEYS

expect_clean_close "$window" "the program"
echo "PASS: title, ${width}x${height} at ${left},${top}, pixels, input, close"
