#!/usr/bin/env bash
# Runs a command in a private X server and cleans up after it.
#
#   xsession.sh [--wm openbox|icewm|mutter|kwin|xfwm4] [--load] [--limit SECONDS] [--screen WxH] [--no-shm]
#               -- command [args...]
#
# --wm      start that window manager and wait until it manages the screen;
#           mutter (GNOME), kwin (KDE, forced to composite) and xfwm4 (Xfce)
#           run in a D-Bus session of their own and are skipped (77) where
#           they cannot start
# --load    keep every CPU busy while the command runs
# --limit   end the command after this many seconds (default 60)
# --screen  the screen's size (default 1024x768)
# --no-shm  a server that shares no memory with its clients (MIT-SHM off),
#           as a display across the network is
#
# Exits with the command's status; 77 (skipped) when Xvfb, or the window
# manager asked for, is not installed. Everything started here is stopped by its PID
# (the window manager with its process group).
set -u

wm= load=0 limit=60 screen=1024x768 extensions=()
while [ $# -gt 0 ]; do
  case "$1" in
    --wm) wm=$2; shift ;;
    --load) load=1 ;;
    --limit) limit=$2; shift ;;
    --screen) screen=$2; shift ;;
    --no-shm) extensions=(-extension MIT-SHM) ;;
    --) shift; break ;;
    *) echo "xsession.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
[ $# -gt 0 ] || { echo "xsession.sh: no command" >&2; exit 2; }

skip() { echo "SKIP: $*"; exit 77; }
command -v Xvfb >/dev/null || skip "Xvfb is not installed"
case "$wm" in
  ''|openbox|icewm) wm_binary=$wm ;;
  mutter) wm_binary=mutter ;;
  kwin) wm_binary=kwin_x11 ;;
  xfwm4) wm_binary=xfwm4 ;;
  *) echo "xsession.sh: unknown window manager $wm" >&2; exit 2 ;;
esac
[ -z "$wm" ] || command -v "$wm_binary" >/dev/null || skip "$wm_binary is not installed"
case "$wm" in mutter|kwin|xfwm4) command -v dbus-run-session >/dev/null || skip "dbus-run-session is not installed" ;; esac

workdir=$(mktemp -d)
pids=()
groups=()   # started in a group of their own: dbus-run-session leaves its bus behind when killed
cleanup() {
  local i
  for ((i = ${#groups[@]} - 1; i >= 0; i--)); do kill -- "-${groups[i]}" 2>/dev/null; done
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null; done
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do wait "${pids[i]}" 2>/dev/null; done
  rm -rf "$workdir"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

# Xvfb picks a free display itself and writes its number once it listens;
# on a busy machine that takes seconds.
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp "${extensions[@]}" 3>"$workdir/display" 2>"$workdir/xvfb.log" &
pids+=($!)
for _ in $(seq 300); do
  [ -s "$workdir/display" ] && break
  kill -0 "${pids[0]}" 2>/dev/null || { cat "$workdir/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.05
done
[ -s "$workdir/display" ] || { echo "Xvfb did not report a display" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$workdir/display")"
# On a busy machine the first connections can still be refused.
for _ in $(seq 100); do
  xprop -root >/dev/null 2>&1 && break
  sleep 0.05
done

case "$wm" in
  openbox) wm_command=(openbox --sm-disable) ;;
  icewm) wm_command=(icewm) ;;
  mutter) wm_command=(dbus-run-session -- mutter --x11 --replace --sm-disable) ;;
  kwin) wm_command=(env KWIN_COMPOSE=O2 dbus-run-session -- kwin_x11 --replace) ;;
  xfwm4) wm_command=(dbus-run-session -- xfwm4 --replace) ;;
esac
mkdir -m 700 "$workdir/runtime"
if [ -n "$wm" ]; then
  # A window manager that could not connect is started again, a few times.
  for _ in 1 2 3; do
    HOME=$workdir XDG_RUNTIME_DIR=$workdir/runtime setsid "${wm_command[@]}" >"$workdir/wm.log" 2>&1 &
    wm_pid=$!
    pids+=($wm_pid)
    groups+=($wm_pid)
    for _ in $(seq 200); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break 2
      kill -0 $wm_pid 2>/dev/null || break
      sleep 0.05
    done
    kill -0 $wm_pid 2>/dev/null && break   # alive but slow: no second one
  done
  if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    cat "$workdir/wm.log" >&2
    case "$wm" in mutter|kwin|xfwm4) skip "$wm did not start here: $(tail -n1 "$workdir/wm.log")" ;; esac
    echo "$wm did not start" >&2
    exit 1
  fi
fi

if [ $load = 1 ]; then
  for _ in $(seq "$(nproc)"); do
    sh -c 'while :; do :; done' &
    pids+=($!)
  done
fi

timeout --kill-after=5 "$limit" "$@" &
command_pid=$!
pids+=($command_pid)
wait $command_pid
status=$?
[ $status = 124 ] && echo "xsession.sh: the command ran longer than $limit s" >&2
exit $status
