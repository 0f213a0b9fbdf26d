#!/usr/bin/python3
"""Whole-process timing of the command-line chart command against gnuplot.

For N = 10^3 .. 10^6 points (and N = 10^5 with point labels) this writes one
series data file and a profile whose units give ten grid intervals per axis
(so no density question is asked), runs cadhost with a "-Grafon" script that
saves the drawing as DXF, and runs gnuplot's dxf terminal on the same points
with a grid. Every run is timed from process start to exit; the best of
--repeat runs is reported.

Usage: bench/grafon_bench.py [--build DIR] [--repeat K] [--max-exp E]
"""

import argparse
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time


def profile_bytes(main_x, main_y):
    """A profile with the model defaults except the X and Y main units."""
    out = bytearray()
    out += struct.pack("<9i", 1, 1, 1, 1, 1, 1, 0, 0, 0)
    out += struct.pack("<6d", 0, 0, 0, 0, 0, 0)
    out += struct.pack("<9i", 0, 0, 0, 252, 252, 252, 252, 252, 252)
    out += b"\x010" * 9
    out += struct.pack("<6i", 0, 1, 0, 1, 0, 1)
    out += struct.pack("<6d", main_x, main_x / 5, main_y, main_y / 5, 10.0, 2.0)
    out += b"\x03DOT\x06HIDDEN" * 3
    out += b";,"
    out += struct.pack("<3i", 0, 0, 0)
    return bytes(out)


def y_of(i):
    return 100.0 * math.sin(i / 100.0)


def write_data(folder, n, labels):
    csv = os.path.join(folder, "seria_%d%s.csv" % (n, "_opis" if labels else ""))
    dat = os.path.join(folder, "seria_%d.dat" % n)
    with open(csv, "w") as f, open(dat, "w") as g:
        f.write("X;Y;Z;Opis\n")
        for i in range(n):
            y = y_of(i)
            text = ("%.4f" % y).replace(".", ",")
            f.write("%d,0000;%s;0,0000;%s\n" % (i, text, ("p%d" % i) if labels else ""))
            g.write("%d %.4f\n" % (i, y))
    return csv, dat


def best_time(argv, stdin_text, repeat, must_write=None):
    best = None
    for _ in range(repeat):
        if must_write and os.path.exists(must_write):
            os.remove(must_write)
        start = time.perf_counter()
        done = subprocess.run(argv, input=stdin_text, capture_output=True, text=True)
        elapsed = time.perf_counter() - start
        # cadhost ends normally also when the command refused its input, so
        # the drawing itself is checked as well.
        if done.returncode != 0 or (must_write and (
                not os.path.exists(must_write) or "POLYLINE" not in open(must_write).read())):
            sys.exit("failed: %s\n%s\n%s" % (" ".join(argv), done.stdout[-2000:],
                                             done.stderr[-2000:]))
        best = elapsed if best is None else min(best, elapsed)
    return best


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(here, "..", "build"))
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("--max-exp", type=int, default=6)
    args = parser.parse_args()
    cadhost = os.path.join(args.build, "bin", "cadhost")
    if not os.access(cadhost, os.X_OK):
        sys.exit("no cadhost at %s (build first, or give --build)" % cadhost)
    gnuplot = shutil.which("gnuplot")

    folder = tempfile.mkdtemp(prefix="grafon_bench_")
    cases = [(10 ** e, False) for e in range(3, args.max_exp + 1)]
    if args.max_exp >= 5:
        cases.append((10 ** 5, True))
    print("%-10s %-7s %12s %12s %8s" % ("N", "labels", "rirudir [s]", "gnuplot [s]", "ratio"))
    try:
        for n, labels in cases:
            csv, dat = write_data(folder, n, labels)
            profile = os.path.join(folder, "bench_%d.swc" % n)
            with open(profile, "wb") as f:
                f.write(profile_bytes(n / 10.0, 20.0))
            dxf = os.path.join(folder, "grafon_%d.dxf" % n)
            script = "-Grafon\n%s\n%s\n\n\nNie\n0,0\n" % (profile, csv)
            ours = best_time([cadhost, "--out", dxf], script, args.repeat, must_write=dxf)
            theirs = None
            if gnuplot:
                plot = ("set terminal dxf\nset output '%s'\nset grid\n"
                        "plot '%s' using 1:2 with lines notitle\n"
                        % (os.path.join(folder, "gnuplot_%d.dxf" % n), dat))
                theirs = best_time([gnuplot], plot, args.repeat)
            print("%-10d %-7s %12.3f %12s %8s" % (
                n, "yes" if labels else "no", ours,
                "%.3f" % theirs if theirs else "-",
                "%.2f" % (ours / theirs) if theirs else "-"))
            sys.stdout.flush()
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
