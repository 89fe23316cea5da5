#!/usr/bin/env bash
# Inside an X session with a window manager: runs game_session.py with a
# python3 that has the X library; skipped (77) where a tool it needs is missing.
#
#   game_session.sh dialogs|play PROGRAM RESOURCES
set -u
skip() { echo "SKIP: $*"; exit 77; }
for tool in xdotool convert identify; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
# A python3 earlier on the path may lack the system's packages.
python=
while read -r candidate; do
  if "$candidate" -c 'import Xlib.ext.xfixes' 2>/dev/null; then python=$candidate; break; fi
done < <(type -ap python3)
[ -n "$python" ] || skip "no python3 with the X library (python3-xlib)"
exec "$python" "$(dirname "$0")/game_session.py" "$@"
