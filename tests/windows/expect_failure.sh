#!/bin/sh
# Runs a command that must fail and prints what it said; a success prints
# nothing, so the test's expected message cannot match.
out=$("$@" 2>&1) && exit 1
printf '%s\n' "$out"
