#!/usr/bin/python3
"""The cost of the screen-reader bridge, paired with a build from before it.

    screenreader_figures.py [--pairs N] [--idle-pairs N] NOW BEFORE

For three sessions, NOW and BEFORE run in turns (A B A B ...) on a private
Xvfb without window manager, measured as bench/game/xprobe.py measures a
run: N pairs for the start (first window drawn), then fewer pairs that hold
the start dialog 10 s for the processor time it takes while it waits and
its peak resident memory. Sessions: no session bus; a session bus without a
screen reader (the accessibility bus not even started); a session with
accessibility switched on (the program connects and registers). Prints a
Markdown table of the medians and the median of the pairs' ratios.
Needs xvfb, python3-xlib, dbus and at-spi2-core.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "game"))
import xprobe  # noqa: E402

FIGURES = [("drawn_ms", "first window drawn, ms"), ("complete_ms", "first picture complete, ms"),
           ("cpu_s", "processor time while idle 10 s, s"), ("peak_kB", "peak resident memory, kB")]


def start_xvfb():
    """A private Xvfb; it writes its display number once it listens."""
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    number = os.read(read, 16).decode().strip()
    os.close(read)
    if not number:
        sys.exit("screenreader_figures: Xvfb did not start")
    return xvfb, ":" + number


def connect():
    """On a busy machine the first connections can still be refused."""
    for _ in range(100):
        try:
            return xprobe.Watcher()
        except Exception:   # Xlib's connection errors share no base class
            time.sleep(0.05)
    return xprobe.Watcher()


def session_bus():
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"],
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    return bus, bus.stdout.readline().strip()


def paired(watcher, pairs, sides):
    runs = ([], [])
    for _ in range(pairs):
        for side, into in zip(sides, runs):
            into.append(xprobe.one_run(watcher, side))
    return runs


def measure(watcher, args, env):
    """{figure: (now's runs, before's runs)}"""
    os.environ.clear()
    os.environ.update(env)
    start = [argparse.Namespace(command=[path], cwd=None, click=None, hold=None, expect=None)
             for path in (args.now, args.before)]
    idle = [argparse.Namespace(command=[path], cwd=None, click=None, hold=10.0, expect=None)
            for path in (args.now, args.before)]
    xprobe.one_run(watcher, start[0])   # caches warm
    started = paired(watcher, args.pairs, start)
    held = paired(watcher, args.idle_pairs, idle)
    return {key: started if key.endswith("_ms") else held for key, _ in FIGURES}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--pairs", type=int, default=15)
    parser.add_argument("--idle-pairs", type=int, default=3)
    parser.add_argument("now")
    parser.add_argument("before")
    args = parser.parse_args()
    workdir = tempfile.mkdtemp()
    base = dict(os.environ, SDL_AUDIODRIVER="dummy", HOME=workdir, XDG_RUNTIME_DIR=os.path.join(workdir, "run"))
    os.mkdir(base["XDG_RUNTIME_DIR"], 0o700)
    base.pop("DBUS_SESSION_BUS_ADDRESS", None)
    base.pop("AT_SPI_BUS_ADDRESS", None)
    xvfb, base["DISPLAY"] = start_xvfb()
    os.environ["DISPLAY"] = base["DISPLAY"]
    bus = None
    try:
        watcher = connect()
        results = [("no session bus", measure(watcher, args, base))]
        bus, address = session_bus()
        with_bus = dict(base, DBUS_SESSION_BUS_ADDRESS=address)
        results.append(("session bus, no screen reader", measure(watcher, args, with_bus)))
        subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                        "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status", "string:IsEnabled",
                        "variant:boolean:true"], env=with_bus, check=True, stdout=subprocess.DEVNULL)
        results.append(("accessibility on", measure(watcher, args, with_bus)))
    finally:
        if bus:
            bus.terminate()
            bus.wait()
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(workdir, ignore_errors=True)

    print("| session | figure | now | before | now / before |")
    print("|---|---|---:|---:|---:|")
    for name, figures in results:
        for key, label in FIGURES:
            now_runs, before_runs = figures[key]
            a = statistics.median(r[key] for r in now_runs)
            b = statistics.median(r[key] for r in before_runs)
            ratios = [x[key] / y[key] for x, y in zip(now_runs, before_runs) if y[key]]
            ratio = f"{statistics.median(ratios):.3f}" if ratios else "-"
            print(f"| {name} | {label} | {a:.2f} | {b:.2f} | {ratio} |")


if __name__ == "__main__":
    main()
