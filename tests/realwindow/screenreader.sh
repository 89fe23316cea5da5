#!/usr/bin/env bash
# Inside an X session with a window manager: a session bus of its own with
# the accessibility bus, a home of its own (the bus launcher keeps its
# switch in dconf there) and, for Orca, a sound server with a null sink.
# Then screenreader.py; skipped (77) where a piece is missing.
#
#   screenreader.sh tree|orca PROGRAM
set -u
mode=$1
skip() { echo "SKIP: $*"; exit 77; }
for tool in dbus-run-session dbus-send xdotool; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
[ -x /usr/libexec/at-spi-bus-launcher ] || skip "at-spi2-core is not installed"
# pyatspi belongs to the system's python3.
/usr/bin/python3 -c 'import pyatspi, Xlib' 2>/dev/null || skip "python3-pyatspi or python3-xlib is not installed"
if [ "$mode" = orca ]; then
  for tool in orca pulseaudio speech-dispatcher espeak-ng pgrep; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
  done
fi

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -m 700 "$home/run"
export HOME=$home XDG_RUNTIME_DIR=$home/run XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
dbus-run-session -- /usr/bin/python3 "$(dirname "$0")/screenreader.py" "$@"
