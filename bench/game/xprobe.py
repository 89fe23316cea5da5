#!/usr/bin/python3
"""Times a windowed program from outside, through the X server it runs on.

    xprobe.py [--warmup N] [--runs N] [--click X,Y] [--hold SECONDS] [--cwd DIR] [--expect WxH[,WxH]] -- command [args...]

Each run starts the command and notes, from the moment before it is started:
when its first top-level window is mapped, when the program first draws into
it (the DAMAGE extension reports each rendering) and when its first whole
picture is there (the last rendering before 100 ms without one), and how many
rectangles and pixels were drawn up to then. With --click,
it then presses and releases the first mouse button at client point X,Y of
that window (XTest) and notes the same, from the release, for the next new
window. With --hold, that next window is left alone for SECONDS
while the process's processor time is read from /proc (also from 5 s in,
after what loads at the start) and the pixels it draws into the window are
counted, per burst of drawing (a tick); its peak resident
memory (VmHWM) is read at the end. The command is ended with SIGTERM.

Prints one JSON object: every run's figures and their medians. Needs a
display without a window manager (frames would be the mapped windows).
"""
import argparse
import json
import os
import select
import signal
import statistics
import subprocess
import sys
import time

from Xlib import X, display
from Xlib.ext import damage, xtest  # noqa: F401  (registers the extensions' methods)

SETTLE_S = 0.3       # after the first picture, before clicking: the program is idle again
SETTLED_S = 5.0     # --hold also reports the share from this far in
QUIET_S = 0.1       # a window not drawn for this long shows its first whole picture
BURST_GAP_S = 0.2   # drawings closer together than this belong to one tick
STEP_LIMIT_S = 20.0  # a window that takes longer than this is a failure, not a figure


class Watcher:
    def __init__(self):
        self.d = display.Display()
        # A window and its damage object vanish whenever the program closes one.
        self.d.set_error_handler(lambda error, request: None)
        for name in ("DAMAGE", "XTEST"):
            if not self.d.has_extension(name):
                sys.exit(f"xprobe: the X server has no {name} extension")
        self.d.damage_query_version()
        self.root = self.d.screen().root
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.d.sync()
        self.damage_event = self.d.extension_event.DamageNotify
        self.reset()

    def reset(self):
        self.mapped = {}   # window id -> time
        self.drawn = {}    # window id -> first rendering after it was mapped
        self.latest = {}   # window id -> latest rendering
        self.order = []    # window ids in the order they were mapped
        self.rects = {}    # window id -> rectangles drawn
        self.pixels = {}   # window id -> pixels drawn
        self.bursts = {}   # window id -> bursts of drawing

    def pump(self, deadline):
        """Handles events until deadline (monotonic seconds)."""
        while True:
            while self.d.pending_events():
                self.handle(self.d.next_event(), time.monotonic())
            left = deadline - time.monotonic()
            if left <= 0:
                return
            ready, _, _ = select.select([self.d.fileno()], [], [], left)
            if not ready:
                return
            # Reading the socket happens inside pending_events.

    def handle(self, event, now):
        if event.type == X.CreateNotify and event.parent == self.root:
            # Every rectangle drawn, as it is drawn: what the program sends the screen.
            event.window.damage_create(damage.DamageReportRawRectangles)
            self.d.flush()
        elif event.type == X.MapNotify and event.event == self.root:
            wid = event.window.id
            if wid not in self.mapped:
                self.mapped[wid] = now
                self.order.append(wid)
        elif event.type == self.damage_event:
            wid = event.drawable.id
            if wid in self.mapped:
                self.drawn.setdefault(wid, now)
                if now - self.latest.get(wid, 0) > BURST_GAP_S:
                    self.bursts[wid] = self.bursts.get(wid, 0) + 1
                self.latest[wid] = now
                self.rects[wid] = self.rects.get(wid, 0) + 1
                self.pixels[wid] = self.pixels.get(wid, 0) + event.area.width * event.area.height

    def wait_drawn(self, index, limit):
        """Waits until the index-th mapped window has been drawn; returns its id."""
        deadline = time.monotonic() + limit
        while time.monotonic() < deadline:
            if len(self.order) > index and self.order[index] in self.drawn:
                return self.order[index]
            self.pump(min(deadline, time.monotonic() + 0.05))
        sys.exit(f"xprobe: window {index + 1} was not shown within {limit} s")

    def complete(self, wid):
        """The last rendering of the window's first burst of them: its whole first picture."""
        deadline = time.monotonic() + STEP_LIMIT_S
        while time.monotonic() < deadline:
            quiet_until = self.latest[wid] + QUIET_S
            if time.monotonic() >= quiet_until:
                return self.latest[wid]
            self.pump(quiet_until)
        sys.exit(f"xprobe: the program kept drawing for {STEP_LIMIT_S} s")

    def click(self, wid, x, y):
        """Presses and releases button 1 at a client point; returns the release time."""
        window = self.d.create_resource_object("window", wid)
        origin = window.translate_coords(self.root, 0, 0)
        self.d.xtest_fake_input(X.MotionNotify, x=-origin.x + x, y=-origin.y + y)
        self.d.xtest_fake_input(X.ButtonPress, 1)
        self.d.sync()
        time.sleep(0.05)
        released = time.monotonic()
        self.d.xtest_fake_input(X.ButtonRelease, 1)
        self.d.flush()
        return released


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # utime and stime of all threads, fields 14 and 15 of the line
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def peak_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return None


def end(child):
    if child.poll() is None:
        child.send_signal(signal.SIGTERM)
        try:
            child.wait(5)
        except subprocess.TimeoutExpired:
            child.kill()
            child.wait()


def check_size(w, wid, expected):
    if not expected:
        return
    geometry = w.d.create_resource_object("window", wid).get_geometry()
    got = f"{geometry.width}x{geometry.height}"
    if got != expected:
        sys.exit(f"xprobe: a window of {got} appeared where one of {expected} was expected")


def one_run(w, args):
    w.reset()
    expected = (args.expect or "").split(",") + ["", ""]
    figures = {}
    started = time.monotonic()
    child = subprocess.Popen(args.command, cwd=args.cwd)
    try:
        first = w.wait_drawn(0, STEP_LIMIT_S)
        check_size(w, first, expected[0])
        figures["mapped_ms"] = (w.mapped[first] - started) * 1000
        figures["drawn_ms"] = (w.drawn[first] - started) * 1000
        figures["complete_ms"] = (w.complete(first) - started) * 1000
        figures["complete_rects"] = w.rects[first]
        figures["complete_px"] = w.pixels[first]
        if args.click:
            w.pump(time.monotonic() + SETTLE_S)
            x, y = (int(v) for v in args.click.split(","))
            released = w.click(first, x, y)
            second = w.wait_drawn(1, STEP_LIMIT_S)
            check_size(w, second, expected[1])
            figures["click_mapped_ms"] = (w.mapped[second] - released) * 1000
            figures["click_drawn_ms"] = (w.drawn[second] - released) * 1000
            figures["click_complete_ms"] = (w.complete(second) - released) * 1000
            figures["click_complete_rects"] = w.rects[second]
        if args.hold:
            held = second if args.click else first
            cpu0, wall0 = cpu_seconds(child.pid), time.monotonic()
            pixels0, bursts0 = w.pixels[held], w.bursts[held]
            # Loading, such as a soundfont, happens early: the share after that is noted as well.
            w.pump(time.monotonic() + min(SETTLED_S, args.hold))
            cpus, walls = cpu_seconds(child.pid), time.monotonic()
            w.pump(time.monotonic() + max(0.0, args.hold - SETTLED_S))
            cpu1, wall1 = cpu_seconds(child.pid), time.monotonic()
            ticks = w.bursts[held] - bursts0
            figures["ticks"] = ticks
            if ticks:
                figures["px_per_tick"] = (w.pixels[held] - pixels0) / ticks
            figures["cpu_s"] = cpu1 - cpu0
            figures["cpu_pct"] = 100 * (cpu1 - cpu0) / (wall1 - wall0)
            if wall1 > walls:
                figures["cpu_settled_pct"] = 100 * (cpu1 - cpus) / (wall1 - walls)
        figures["peak_kB"] = peak_kb(child.pid)
        if child.poll() is not None:
            sys.exit(f"xprobe: the program ended early with status {child.returncode}")
    finally:
        end(child)
    return figures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--warmup", type=int, default=0, help="runs first, not reported (caches warm up)")
    parser.add_argument("--runs", type=int, default=1)
    parser.add_argument("--click")
    parser.add_argument("--hold", type=float)
    parser.add_argument("--cwd")
    parser.add_argument("--expect", help="WxH[,WxH]: the client sizes of the first and the next window")
    parser.add_argument("command", nargs="+")
    args = parser.parse_args()
    # One connection for all runs: with no client left, Xvfb would reset between them.
    watcher = Watcher()
    for _ in range(args.warmup):
        one_run(watcher, args)
    runs = [one_run(watcher, args) for _ in range(args.runs)]
    medians = {key: statistics.median(run[key] for run in runs) for key in runs[0]}
    print(json.dumps({"runs": runs, "median": medians}))


if __name__ == "__main__":
    main()
