#!/usr/bin/env bash
# Inside an X session: runs window_churn while the pointer keeps moving and
# clicking over the place its dialogs open, and expects it to get through
# every dialog and end with exit code 0.
#
#   check_churn.sh PROGRAM COUNT
set -u
program=$1 count=$2
left=300 top=200 width=200 height=150

. "$(dirname "$0")/../support/checks.sh"

"$program" "$count" "$left" "$top" "$width" "$height" >"$work/out" 2>&1 &
pid=$!
(
  x0=$((left + 20)) y0=$((top + 20)) x1=$((left + width - 20)) y1=$((top + height - 20))
  while kill -0 "$pid" 2>/dev/null; do
    xdotool mousemove "$x0" "$y0" click --delay 0 1 mousemove "$x1" "$y1" click --delay 0 1 2>/dev/null
  done
) &
background=$!
wait "$pid"
status=$?
pid=
closed=$(grep -c '^closed ' "$work/out")
if [ $status != 0 ] || [ "$closed" != "$count" ]; then
  echo "FAIL: exit code $status after $closed of $count dialogs" >&2
  cat "$work/out" >&2
  exit 1
fi
echo "PASS: $count dialogs closed right after input, exit code 0"
