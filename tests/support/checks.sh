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
