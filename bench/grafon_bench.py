#!/usr/bin/python3
"""Whole-process time and peak memory of the command-line chart command
against gnuplot's dxf terminal, on the same points.

For each case one series data file (and the same points for gnuplot) is
written, with a profile whose units give ten grid intervals per axis (so no
density question is asked). Each run starts both programs one after the
other, from process start to exit: cadhost with a "-Grafon" script that
saves the drawing as DXF, and gnuplot drawing the same line with a grid.
With labels both sides label every point with the same text (gnuplot
`with labels`). Both outputs are checked on every run: each holds at least
one VERTEX per point and, with labels, at least one text per point. Peak
memory is each process's maximum resident set (from /usr/bin/time).

Usage: bench/grafon_bench.py [--build DIR] [--runs K] [--max-exp E] [--no-big]

Prints per case the medians (min..max) of both sides and their ratio, the
time and memory per point, and in the last lines each target row with its
ratio to gnuplot and to the target.
"""

import argparse
import math
import os
import shutil
import statistics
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
    """The series file for cadhost and the same points (and labels) for
    gnuplot."""
    csv = os.path.join(folder, "seria.csv")
    dat = os.path.join(folder, "seria.dat")
    with open(csv, "w") as f, open(dat, "w") as g:
        f.write("X;Y;Z;Opis\n")
        for i in range(n):
            text = "%.4f" % y_of(i)
            label = ("p%d" % i) if labels else ""
            f.write("%d,0000;%s;0,0000;%s\n" % (i, text.replace(".", ","), label))
            g.write("%d %s %s\n" % (i, text, label) if labels else "%d %s\n" % (i, text))
    return csv, dat


def run_timed(argv, stdin_text, folder):
    """Seconds from start to exit, peak resident MB and CPU seconds (user
    and system, every thread) of one process."""
    rss_file = os.path.join(folder, "rss.txt")
    start = time.perf_counter()
    done = subprocess.run(["/usr/bin/time", "-f", "%M %U %S", "-o", rss_file] + argv,
                          input=stdin_text, capture_output=True, text=True)
    elapsed = time.perf_counter() - start
    if done.returncode != 0:
        sys.exit("failed: %s\n%s\n%s" % (" ".join(argv), done.stdout[-2000:],
                                         done.stderr[-2000:]))
    with open(rss_file) as f:
        rss_kb, user, system = f.read().split()[-3:]
    return elapsed, int(rss_kb) / 1024.0, float(user) + float(system)


def count_records(path, names):
    """How many records of each DXF entity type `names` the file holds."""
    with open(path, "rb") as f:
        data = f.read()
    return [data.count(b"\n%s\n" % name.encode()) + data.count(b"\n%s\r\n" % name.encode())
            for name in names]


def check(path, who, n, labels, text_kind):
    vertices, texts = count_records(path, ["VERTEX", text_kind])
    if vertices < n or (labels and texts < n):
        sys.exit("%s: %s holds %d VERTEX and %d %s records for %d points" % (
            who, path, vertices, texts, text_kind, n))


def summary(values):
    return statistics.median(values), min(values), max(values)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(here, "..", "build"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--max-exp", type=int, default=6)
    parser.add_argument("--no-big", action="store_true", help="leave out 3e6 points")
    args = parser.parse_args()
    cadhost = os.path.join(args.build, "bin", "cadhost")
    if not os.access(cadhost, os.X_OK):
        sys.exit("no cadhost at %s (build first, or give --build)" % cadhost)
    gnuplot = shutil.which("gnuplot")
    if not gnuplot:
        sys.exit("no gnuplot (bash scripts/install-deps.sh installs it)")

    cases = [(10 ** e, False) for e in range(3, args.max_exp + 1)]
    if args.max_exp >= 6 and not args.no_big:
        cases.append((3 * 10 ** 6, False))
    cases += [(10 ** e, True) for e in range(3, min(args.max_exp, 5) + 1)]

    folder = tempfile.mkdtemp(prefix="grafon_bench_")
    results = {}
    print("-Grafon (CSV to DXF, whole process) against gnuplot's dxf terminal, %d runs" % args.runs)
    print("%9s %-6s | %-24s %7s | %-24s %7s | %-17s %-17s | %s" % (
        "N", "labels", "cadhost s median(min..max)", "MB", "gnuplot s median(min..max)", "MB",
        "time ratio", "memory ratio", "cadhost per point"))
    try:
        for n, labels in cases:
            csv, dat = write_data(folder, n, labels)
            profile = os.path.join(folder, "bench.swc")
            with open(profile, "wb") as f:
                f.write(profile_bytes(n / 10.0, 20.0))
            ours_dxf = os.path.join(folder, "grafon.dxf")
            theirs_dxf = os.path.join(folder, "gnuplot.dxf")
            script = "-Grafon\n%s\n%s\n\n\nNie\n0,0\n" % (profile, csv)
            plot = "set terminal dxf\nset output '%s'\nset grid\n" % theirs_dxf
            if labels:
                plot += ("plot '%s' using 1:2 with lines notitle, "
                         "'' using 1:2:3 with labels notitle\n" % dat)
            else:
                plot += "plot '%s' using 1:2 with lines notitle\n" % dat
            runs = []
            for _ in range(args.runs):
                for path in (ours_dxf, theirs_dxf):
                    if os.path.exists(path):
                        os.remove(path)
                ours = run_timed([cadhost, "--out", ours_dxf], script, folder)
                check(ours_dxf, "cadhost", n, labels, "MTEXT")
                theirs = run_timed([gnuplot], plot, folder)
                check(theirs_dxf, "gnuplot", n, labels, "TEXT")
                runs.append((ours, theirs))
            t_ours = summary([r[0][0] for r in runs])
            m_ours = summary([r[0][1] for r in runs])
            t_theirs = summary([r[1][0] for r in runs])
            m_theirs = summary([r[1][1] for r in runs])
            t_ratio = summary([r[0][0] / r[1][0] for r in runs])
            m_ratio = summary([r[0][1] / r[1][1] for r in runs])
            c_ours = summary([r[0][2] for r in runs])
            c_theirs = summary([r[1][2] for r in runs])
            # CPU seconds are counted in hundredths: a run too short to
            # show any counts as one hundredth.
            c_ratio = summary([max(r[0][2], 0.01) / max(r[1][2], 0.01) for r in runs])
            results[(n, labels)] = (t_ratio, m_ratio, c_ratio)
            print("%9d %-6s | %6.3f (%.3f..%.3f) %7.1f | %6.3f (%.3f..%.3f) %7.1f | "
                  "%.2f (%.2f..%.2f) %.2f (%.2f..%.2f) | %.0f ns, %.0f B" % (
                      n, "yes" if labels else "no", t_ours[0], t_ours[1], t_ours[2], m_ours[0],
                      t_theirs[0], t_theirs[1], t_theirs[2], m_theirs[0],
                      t_ratio[0], t_ratio[1], t_ratio[2], m_ratio[0], m_ratio[1], m_ratio[2],
                      t_ours[0] / n * 1e9, m_ours[0] * 1024 * 1024 / n))
            print("%9s %-6s   CPU (user+sys) %.2f s against %.2f s: ratio %.2f (%.2f..%.2f)" % (
                "", "", c_ours[0], c_theirs[0], c_ratio[0], c_ratio[1], c_ratio[2]))
            sys.stdout.flush()
    finally:
        shutil.rmtree(folder, ignore_errors=True)

    print("Against the targets (ratio to gnuplot, median over the runs):")
    rows = [((10 ** 6, False), "1e6 points", 0.5, 1.0),
            ((3 * 10 ** 6, False), "3e6 points", 0.5, 1.0),
            ((10 ** 5, True), "1e5 points, every point labelled", 0.5, None)]
    for key, name, time_target, memory_target in rows:
        if key not in results:
            continue
        (t, _, _), (m, _, _), (c, _, _) = results[key]
        line = "%-34s time %.2f of gnuplot, target <= %.2f: %s (%.2f of the target); CPU %.2f" % (
            name, t, time_target, "met" if t <= time_target else "NOT met", t / time_target, c)
        if memory_target is not None:
            line += "; memory %.2f, target <= %.2f: %s" % (
                m, memory_target, "met" if m <= memory_target else "NOT met")
        print(line)


if __name__ == "__main__":
    main()
