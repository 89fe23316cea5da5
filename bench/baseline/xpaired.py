#!/usr/bin/python3
"""Times two windowed programs in turns (A B A B ...) through xprobe's watcher.

    xpaired.py [--warmup N] [--pairs N] [--click X,Y] [--cwd DIR] [--expect WxH[,WxH]] -- A [args...] -- B [args...]

Each pair is one run of A, then one of B, measured as xprobe.py measures one
run. Prints one JSON object: each side's runs and medians, and for each
figure the median over the pairs of A's figure divided by B's, so that what
slows the machine down during one pair slows both sides of it.
"""
import argparse
import json
import os
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "game"))
import xprobe  # noqa: E402


def split_commands(words):
    if "--" not in words:
        sys.exit("xpaired: two commands are needed, separated by --")
    at = words.index("--")
    a, b = words[:at], words[at + 1:]
    if not a or not b:
        sys.exit("xpaired: two commands are needed, separated by --")
    return a, b


def median_ratios(a_runs, b_runs):
    ratios = {}
    for key in a_runs[0]:
        pairs = [(a[key], b[key]) for a, b in zip(a_runs, b_runs) if a.get(key) is not None and b.get(key)]
        if pairs:
            ratios[key] = statistics.median(x / y for x, y in pairs)
    return ratios


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--warmup", type=int, default=0, help="pairs first, not reported (caches warm up)")
    parser.add_argument("--pairs", type=int, default=1)
    parser.add_argument("--click")
    parser.add_argument("--cwd")
    parser.add_argument("--expect", help="WxH[,WxH]: the client sizes of the first and the next window")
    parser.add_argument("commands", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    words = args.commands[1:] if args.commands[:1] == ["--"] else args.commands
    a, b = split_commands(words)
    sides = [argparse.Namespace(command=command, cwd=args.cwd, click=args.click, hold=None, expect=args.expect)
             for command in (a, b)]
    # One connection for all runs: with no client left, Xvfb would reset between them.
    watcher = xprobe.Watcher()
    for _ in range(args.warmup):
        for side in sides:
            xprobe.one_run(watcher, side)
    runs = ([], [])
    for _ in range(args.pairs):
        for side, into in zip(sides, runs):
            into.append(xprobe.one_run(watcher, side))
    medians = [{key: statistics.median(run[key] for run in side) for key in side[0]} for side in runs]
    print(json.dumps({"a": {"runs": runs[0], "median": medians[0]},
                      "b": {"runs": runs[1], "median": medians[1]},
                      "ratio": median_ratios(*runs)}))


if __name__ == "__main__":
    main()
