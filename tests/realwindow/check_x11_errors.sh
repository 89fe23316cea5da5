#!/usr/bin/env bash
# Inside an X session: the SDL backend ignores exactly the BadWindow that an
# event sent to, or a position asked of, a destroyed window gets, while it
# runs and after it is torn down;
# every other X error still ends the program through Xlib's default handler.
#
#   check_x11_errors.sh PROBE
set -u
probe=$1
failed=0
while IFS=: read -r arguments expected; do
  # shellcheck disable=SC2086
  "$probe" $arguments >/dev/null 2>&1
  status=$?
  if [ $status = "$expected" ]; then
    echo "ok: $arguments -> $status"
  else
    echo "FAIL: $arguments ended with $status, expected $expected" >&2
    failed=1
  fi
done <<'CASES'
send-event:0
send-event after-teardown:0
translate-coords:0
translate-coords after-teardown:0
map-window:1
map-window after-teardown:1
CASES
exit $failed
