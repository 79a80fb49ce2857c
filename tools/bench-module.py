#!/usr/bin/env python3
"""Every benchmark of `make bench`, each target said met or missed, and one line summing them up.

First jointrix-bench, whose pairs are measured side by side in one process; its verdicts are
read from its ratio lines. Then the module's cold start and resident memory, whole process, on
the offscreen platform.

Cold start, two ratios, all four programs run alternately, the ratio taken run by run against
the baseline run just before it and its median reported: `jointrix-host --quit-after-show`
against a bare Qt program that shows an empty 824 x 616 window and quits (mostly the cost of
loading the fonts the tool needs), and the fair one, `jointrix-host --calculate
--quit-after-show` against a plain Qt program that builds the same visible window by hand (the
same labels, lists, fields, faces, diagram and report text) and quits after the first show (the
cost of the module's own work). Memory, in two kinds of host (one with no text shown yet, one
already showing Chinese text): the resident size one LxToolShow adds against what the same
window built by hand adds in the same host, each taken once the window has been painted, and the
growth over a hundred show-and-free cycles.
All of them run with a private runtime folder (XDG_RUNTIME_DIR), as in a desktop session.
Memory is the whole resident size and, beside it, its anonymous part: what the process
allocated, without the clean pages of the font and library files it maps. Targets are
reported, never enforced: the machine may be shared, so the spread of the runs is printed too.
"""

import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

# The module's own targets: the ratios of its cold start, of the resident size one LxToolShow
# adds, and the growth of a hundred cycles in MiB.
COLD_START_BARE = 1.5
COLD_START_HAND = 1.05
SHOW_MEMORY_HAND = 1.1
CYCLES_MIB = 1.0


class Verdicts:
    """Every target of the run, met or missed, for the summary line."""

    def __init__(self):
        self.missed = []
        self.count = 0

    def add(self, name, met):
        self.count += 1
        if not met:
            self.missed.append(name)
        return "met" if met else "missed"

    def summary(self):
        met = self.count - len(self.missed)
        text = f"bench: {met} of {self.count} targets met"
        if self.missed:
            text += "; missed: " + ", ".join(self.missed)
        return text


def run(command, env):
    start = time.perf_counter()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    elapsed = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"bench-module: {command[0]} failed")
    return elapsed, usage.ru_maxrss  # seconds, KiB


def benchmarks(bin_dir, verdicts, arguments):
    """Runs jointrix-bench, passing its output through, and takes its verdicts."""
    if not sys.stdout.isatty():
        arguments = ["--benchmark_color=false"] + arguments
    output = subprocess.run([os.path.join(bin_dir, "jointrix-bench")] + arguments,
                            check=True, stdout=subprocess.PIPE, text=True).stdout
    sys.stdout.write(output)
    for group, verdict in re.findall(r"^\s+(\S+)\s+[\d.]+\s+\(target at most [\d.]+: (met|missed)\)",
                                     output, re.MULTILINE):
        verdicts.add(group, verdict == "met")


def cold_start(bin_dir, runs, env, verdicts):
    host = os.path.join(bin_dir, "jointrix-host")
    programs = {
        "bare": [os.path.join(bin_dir, "jointrix-bare-window")],
        "host": [host, "--quit-after-show"],
        "hand": [os.path.join(bin_dir, "jointrix-hand-window")],
        "host-calculate": [host, "--calculate", "--quit-after-show"],
    }
    # One unmeasured run each, so that all start from a warm file cache.
    for command in programs.values():
        run(command, env)
    times = {name: [] for name in programs}
    rss = {name: [] for name in programs}
    for _ in range(runs):
        for name, command in programs.items():
            elapsed, peak = run(command, env)
            times[name].append(elapsed)
            rss[name].append(peak)

    def line(name, label):
        print(f"  {label:44} {statistics.median(times[name]) * 1000:7.1f} ms   peak RSS "
              f"{statistics.median(rss[name]) / 1024:6.1f} MiB")

    def ratio(name, baseline, target, what):
        # Each run against the baseline run just before it: a burst of load on a shared machine
        # slows both alike.
        ratios = [a / b for a, b in zip(times[name], times[baseline])]
        quartiles = statistics.quantiles(ratios, n=4)
        value = statistics.median(ratios)
        verdict = verdicts.add(what, value <= target)
        print(f"  ratio {value:.2f} (middle half of the runs {quartiles[0]:.2f} to "
              f"{quartiles[2]:.2f}; target at most {target}: {verdict})")

    print(f"cold start, median of {runs} alternated runs:")
    line("host", "jointrix-host --quit-after-show")
    line("bare", "bare 824x616 QWidget")
    ratio("host", "bare", COLD_START_BARE, "cold start against a bare window")
    line("host-calculate", "jointrix-host --calculate --quit-after-show")
    line("hand", "the same window written by hand in Qt")
    ratio("host-calculate", "hand", COLD_START_HAND, "cold start with a Calculate")


def resident(bin_dir, module, flags, env):
    result = subprocess.run([os.path.join(bin_dir, "jointrix-module-rss"), module] + flags,
                            env=env, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"bench-module: jointrix-module-rss failed: {result.stderr.strip()}")
    return dict((key, int(value))
                for key, value in (line.split() for line in result.stdout.splitlines()))


def memory(build, bin_dir, env, verdicts):
    module = os.path.join(build, "lib", "libjointrix.so")
    print("resident memory in one host process:")
    for flags, label, kind in (([], "a host with no text shown yet", "bare host"),
                               (["--warm-fonts"], "a host already showing Chinese text",
                                "Chinese host")):
        ours = resident(bin_dir, module, flags, env)
        hand = resident(bin_dir, "--hand", flags, env)

        def growth(values, before, after):
            return ((values[after] - values[before]) / 1024,
                    (values["anon-" + after] - values["anon-" + before]) / 1024)

        shown, shown_anonymous = growth(ours, "loaded", "shown")
        by_hand, by_hand_anonymous = growth(hand, "loaded", "shown")
        cycled, cycled_anonymous = growth(ours, "freed", "cycled")
        ratio = shown / by_hand if by_hand > 0 else float("inf")
        print(f"  {label}:")
        print(f"    one LxToolShow adds        {shown:6.2f} MiB, {shown_anonymous:5.2f} MiB of it "
              f"anonymous")
        print(f"    the window by hand adds    {by_hand:6.2f} MiB, {by_hand_anonymous:5.2f} MiB of "
              f"it anonymous")
        verdict = verdicts.add(f"show memory in a {kind}", ratio <= SHOW_MEMORY_HAND)
        print(f"    ratio {ratio:.2f} (target at most {SHOW_MEMORY_HAND}: {verdict})")
        verdict = verdicts.add(f"100 cycles in a {kind}", cycled < CYCLES_MIB)
        print(f"    100 show/free cycles add   {cycled:6.2f} MiB, {cycled_anonymous:5.2f} MiB of "
              f"it anonymous (target under {CYCLES_MIB:g}: {verdict})")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build", help="the build directory")
    parser.add_argument("--runs", type=int, default=15, help="runs of each program, at least 10")
    parser.add_argument("--no-benchmarks", action="store_true",
                        help="only the module's cold start and memory, not jointrix-bench")
    parser.add_argument("bench_arguments", nargs="*", help="for jointrix-bench, after --")
    args = parser.parse_args()
    runs = max(args.runs, 10)

    bin_dir = os.path.join(args.build, "bin")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    env.pop("QT_QPA_PLATFORMTHEME", None)
    verdicts = Verdicts()
    if not args.no_benchmarks:
        sys.stdout.flush()
        benchmarks(bin_dir, verdicts, args.bench_arguments)
        print()
    # Every program runs as in a desktop session, which names a private runtime folder: without
    # one (root outside a session, CI) jointrix-host makes a folder of its own, with a random
    # name from the processor's random generator, and the programs by hand print a warning
    # instead, so the cold start would weigh the host's fallback rather than the module.
    with tempfile.TemporaryDirectory(prefix="jointrix-bench-runtime-") as runtime:
        env.setdefault("XDG_RUNTIME_DIR", runtime)
        cold_start(bin_dir, runs, env, verdicts)
        memory(args.build, bin_dir, env, verdicts)
    print(verdicts.summary())


if __name__ == "__main__":
    main()
