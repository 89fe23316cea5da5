# Sourced by the check scripts. Gives $work, a folder removed at exit; stops
# $pid (the program under test) and $background (further jobs) at exit;
# fail, which adds the program's output from $work/out; and within, a poll.
work=$(mktemp -d)
pid= background=
cleanup() {
  local p
  for p in $background $pid; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP

fail() {
  echo "FAIL: $*" >&2
  if [ -s "$work/out" ]; then
    echo "--- program output:" >&2
    cat "$work/out" >&2
  fi
  exit 1
}

# Polls a condition ten times a second for at most $1 seconds.
within() {
  local seconds=$1; shift
  local _
  for _ in $(seq $((seconds * 10))); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# Asks the window manager to close window $1 and expects the program under
# test, named $2 in a failure, to end with exit code 0.
expect_clean_close() {
  local window=$1 what=$2 status
  wmctrl -i -c "$window"
  exited() { ! kill -0 "$pid" 2>/dev/null; }
  within 10 exited || fail "$what did not end after the close request"
  wait "$pid"
  status=$?
  pid=
  [ "$status" = 0 ] || fail "$what ended with exit code $status after the close request"
}
