#!/usr/bin/env bash
# Inside an X session: a terminal interrupt ends a program that has a window
# open and waits for messages, as it ends any other program.
#
#   check_interrupt.sh PROGRAM [ARGS...]
set -u
# Run in the foreground: a background job of a script starts with SIGINT ignored.
timeout --preserve-status --kill-after=5 -s INT 2 "$@" >/dev/null
status=$?
if [ $status != 130 ]; then
  echo "FAIL: after SIGINT the program ended with $status, expected 130 (killed by SIGINT)" >&2
  exit 1
fi
echo "PASS: SIGINT ended the program"
