#!/usr/bin/python3
"""Whole-process timing of the chart dialog against "-Grafon".

For N = 10^3, 10^4, 10^5 lines this writes one series data file whose
points give fewer than 100 grid intervals with the default units (so no
density question is asked) and runs, in the same run:
  dialog: "Grafon", the file loaded into series 1 through the file dialog,
          its tab renamed after the file, the whole chart drawn with button 8090, the dialog closed and
          "Grafon" opened and closed again (the series comes back from the
          persistent model);
  line:   "-Grafon" drawing the same file with the same (default) settings.
Both save the drawing as DXF; the two drawings must hold the same entities
(compared entity by entity with ezdxf for N <= --compare-max, by entity
and vertex counts above). Each run starts both sides one after the other,
each timed from process start to exit with its peak resident memory read
from the kernel's accounting of the child; --runs K runs are made.

Usage: bench/grafon_dialog_bench.py [--build DIR] [--runs K] [--max-exp E]

Prints per N the medians (min..max) of both sides and the median of the
per-run ratios, and in the last lines the target row (the dialog path at
10^5 lines at most 1.5 times "-Grafon") with its ratio to the target, and
how the dialog path grows from 10^3 to 10^5 lines.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

DUMP = r'''
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
def n(v):
    v = float("%.6g" % v)
    return "0" if v == 0 else "%.6g" % v
full = sys.argv[2] == "full"
kinds = {}
for e in doc.modelspace():
    k = e.dxftype()
    kinds[k] = kinds.get(k, 0) + 1
    if k == "POLYLINE":
        pts = [v.dxf.location for v in e.vertices]
        kinds["vertices"] = kinds.get("vertices", 0) + len(pts)
        if full:
            print(e.dxf.layer, e.dxf.get("color", 256),
                  " ".join("(%s,%s,%s)" % (n(p[0]), n(p[1]), n(p[2])) for p in pts))
    elif full and k == "LINE":
        print(k, n(e.dxf.start[0]), n(e.dxf.start[1]), n(e.dxf.end[0]), n(e.dxf.end[1]))
    elif full and k == "MTEXT":
        print(k, n(e.dxf.insert[0]), n(e.dxf.insert[1]), repr(e.text))
print(sorted(kinds.items()))
'''


def write_data(folder, n):
    path = os.path.join(folder, "seria_%d.csv" % n)
    with open(path, "w") as f:
        f.write("X;Y;Z;Opis\n")
        for i in range(n):
            x = 900.0 * i / n
            y = 300.0 * ((i * 7919) % 1000) / 1000.0 - 150.0
            f.write(("%.4f;%.4f;0,0000;%s\n" % (x, y, "p%d" % i if i % 10 == 0 else ""))
                    .replace(".", ","))
    return path


def run_timed(argv, stdin_text, dxf):
    """One run: wall seconds from start to exit and peak resident kB."""
    if os.path.exists(dxf):
        os.remove(dxf)
    start = time.perf_counter()
    child = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE)
    child.stdin.write(stdin_text.encode())
    child.stdin.close()
    _, status, usage = os.wait4(child.pid, 0)
    elapsed = time.perf_counter() - start
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0 or not os.path.exists(dxf):
        sys.exit("failed: %s\n%s" % (" ".join(argv), child.stderr.read()[-2000:]))
    child.stderr.close()
    return elapsed, usage.ru_maxrss


def summary(values):
    return statistics.median(values), min(values), max(values)


def spread(values, scale=1.0, digits=3):
    m, lo, hi = summary(values)
    f = "%%.%df" % digits
    return (f + " (" + f + ".." + f + ")") % (m * scale, lo * scale, hi * scale)


def dump(dxf, full):
    done = subprocess.run([sys.executable, "-c", DUMP, dxf, "full" if full else "counts"],
                          capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit("ezdxf failed on %s\n%s" % (dxf, done.stderr[-2000:]))
    return done.stdout


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(here, "..", "build"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--max-exp", type=int, default=5)
    parser.add_argument("--compare-max", type=int, default=10 ** 4)
    args = parser.parse_args()
    cadhost = os.path.join(args.build, "bin", "cadhost")
    if not os.access(cadhost, os.X_OK):
        sys.exit("no cadhost at %s (build first, or give --build)" % cadhost)

    folder = tempfile.mkdtemp(prefix="grafon_dialog_bench_")
    print("%-8s %-26s %-26s %-22s %-12s %-12s" % (
        "N", "dialog s median(min..max)", "line s median(min..max)", "ratio median(min..max)",
        "dialog MB", "line MB"))
    ratios = {}
    dialog_medians = {}
    try:
        for e in range(3, args.max_exp + 1):
            n = 10 ** e
            csv = write_data(folder, n)
            a = os.path.join(folder, "dialog_%d.dxf" % n)
            b = os.path.join(folder, "line_%d.dxf" % n)
            # The tab is renamed after the file, as "-Grafon" names the series.
            dialog_script = ("Grafon\nclick 8043\n%s\ntab 8085 0\ntype seria_%d\nkey ENTER\n"
                             "click 8090\n0,0\nclick 2\nGrafon\nclick 2\n" % (csv, n))
            line_script = "-Grafon\n\n%s\n\n\nNie\n0,0\n" % csv
            full = n <= args.compare_max
            ta, tb, ma, mb, r = [], [], [], [], []
            for _ in range(args.runs):
                t, m = run_timed([cadhost, "--out", a], dialog_script, a)
                ta.append(t)
                ma.append(m)
                t, m = run_timed([cadhost, "--out", b], line_script, b)
                tb.append(t)
                mb.append(m)
                r.append(ta[-1] / tb[-1])
                if dump(a, full) != dump(b, full):
                    sys.exit("the two drawings differ for N = %d" % n)
            ratios[n] = r
            dialog_medians[n] = statistics.median(ta)
            print("%-8d %-26s %-26s %-22s %-12s %-12s" % (
                n, spread(ta), spread(tb), spread(r, digits=2),
                "%.1f" % (statistics.median(ma) / 1024.0), "%.1f" % (statistics.median(mb) / 1024.0)))
            sys.stdout.flush()
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    print("Against the target (ratio to -Grafon, median over the runs):")
    target = 1.5
    top = 10 ** args.max_exp
    t = statistics.median(ratios[top])
    print("dialog path at %-8d time %.2f of -Grafon, target <= %.2f: %s (%.2f of the target)" % (
        top, t, target, "met" if t <= target else "NOT met", t / target))
    if 10 ** 3 in dialog_medians and top > 10 ** 3:
        print("dialog path from 10^3 to %d lines: %.3f s to %.3f s (x%.1f for x%d lines)" % (
            top, dialog_medians[10 ** 3], dialog_medians[top],
            dialog_medians[top] / dialog_medians[10 ** 3], top // 10 ** 3))


if __name__ == "__main__":
    main()
